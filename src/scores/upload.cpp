/*
 * Sends the unsent high-score entries to a score server and records in the file which of them went
 * out. A server setting is first reduced to a checked base address, and each entry then becomes
 * one address with its fields as encoded query values. The upload works in two phases: requests
 * run on a snapshot of the file, then a single rewrite marks the sent entries in the file's
 * current contents. Because the file may change between the phases, entries are matched by content
 * and not by position alone.
 */
#include "scores/upload.h"

#include "scores/topfile.h"
#include "scores/topname.h"
#include "scores/toptext.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is folded to lower case, so the prefix must be passed in lower case already.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (LowerAscii(text[i]) != prefix[i]) return false;
    return true;
}

bool IsHostChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// "host", "host:port", "[v6]" or "[v6]:port", with a port of 1..65535.
bool IsHostAndPort(std::string_view text)
{
    std::size_t at = 0;
    if (!text.empty() && text[0] == '[') {
        const std::size_t close = text.find(']');
        // A closing bracket at index 1 means "[]", which holds no address.
        if (close == std::string_view::npos || close < 2) return false;
        for (std::size_t i = 1; i < close; ++i) {
            const char c = text[i];
            const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!hex && c != ':' && c != '.') return false;
        }
        at = close + 1;
    } else {
        while (at < text.size() && IsHostChar(text[at])) ++at;
        if (at == 0 || text[0] == '.' || text[0] == '-') return false;
    }
    if (at == text.size()) return true;
    if (text[at] != ':') return false;
    const std::string_view port = text.substr(at + 1);
    // At most five digits reach stoi, so it can neither throw nor overflow; 99999 converts and
    // then fails the range test.
    if (port.empty() || port.size() > 5) return false;
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    const int value = std::stoi(std::string(port));
    return value >= 1 && value <= 65535;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string ScoreServerBase(std::string_view setting)
{
    const std::string_view text = TrimBlanks(setting);
    std::string_view scheme;
    if (StartsWithNoCase(text, "http://")) scheme = "http://";
    else if (StartsWithNoCase(text, "https://")) scheme = "https://";
    else return std::string(DefaultScoreServer);

    std::string_view rest = text.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    if (!IsHostAndPort(rest)) return std::string(DefaultScoreServer);
    return std::string(scheme) + std::string(rest);
}

std::string PercentEncode(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Where char is signed, a byte above 0x7F would give a negative index into Hex; as
        // unsigned, the bytes C3 A9 become "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 0x0F];
        }
    }
    return out;
}

std::string TrimPadding(std::string_view text)
{
    // The explicit length of 2 keeps the NUL in the set, as a plain C string would end before it.
    const std::size_t last = text.find_last_not_of(std::string_view(" \0", 2));
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string BuildUploadUrl(std::string_view serverBase, std::int16_t level, const TopRecord& record,
                           std::string_view address)
{
    // The base goes in unencoded and must have no final slash, since the upload path brings its
    // own; ScoreServerBase returns it in that form.
    std::string url(serverBase);
    url += UploadPath;
    url += "?level=" + PercentEncode(std::to_string(level));
    // The stored name is decoded with its blank fill, which would otherwise go out as a run of
    // "%20", so trimming comes before encoding.
    url += "&playername=" + PercentEncode(TrimPadding(DecodeTopName(record)));
    url += "&upscore=" + PercentEncode(std::to_string(DecodeTopScore(record)));
    url += "&update=" + PercentEncode(FormatRecordDay(record.RecordDate));
    url += "&uptime=" + PercentEncode(FormatPlayTime(record.PlaySeconds));
    url += "&address=" + PercentEncode(address);
    return url;
}

// The progress and level callbacks may be empty, but post is called without a test and must hold a
// function.
UploadOutcome UpLoadScores(const std::filesystem::path& dataFolder, std::string_view serverBase,
                           std::string_view address, Random& random, const Clock& clock, const UploadPost& post,
                           const UploadProgress& progress, const UploadLevel& setLevel)
{
    UploadOutcome outcome;
    // The address as it was when the upload started goes with every entry.
    const std::string sentAddress(address);
    // Copied too, so that nothing a callback does to the caller's string can alter later requests.
    const std::string base(serverBase);

    // The requests run on a reading of the file, before the rewrite locks it: a slow server keeps
    // no other copy of the game waiting for the file.
    const TopList records = ReadTopList(dataFolder, random, clock);
    if (progress) progress(2);
    std::vector<std::pair<std::size_t, TopRecord>> sent;  // where each sent entry was, and the entry
    for (int r = 1; r <= TopRecordCount; ++r) {
        // With eight slots to a list, records 1 to 8 give level 1, record 9 gives 2 and record 48
        // gives 6.
        const auto level = static_cast<std::int16_t>((r - 1) / TopSlotCount + 1);
        if (setLevel) setLevel(level);
        const TopRecord& record = records[static_cast<std::size_t>(r - 1)];
        // After a failure the loop keeps running without sending, so the level and progress
        // callbacks still reach the last record.
        if (!record.Uploaded && outcome.FailedRecord == 0) {
            if (post(BuildUploadUrl(base, level, record, sentAddress))) sent.emplace_back(r - 1, record);
            else outcome.FailedRecord = r;
        }
        if (progress) progress(static_cast<std::int16_t>(r + 2));
    }
    outcome.Sent = static_cast<int>(sent.size());

    // Each sent entry is marked where it was, or where another copy of the game has moved it since;
    // an entry that has left the file meanwhile marks nothing.
    outcome.Written = RewriteTopList(dataFolder, random, clock, [&](TopList& current) {
        for (const auto& [at, record] : sent) {
            // The comparison covers every field, the unsent mark included. The old position is
            // tried first, then the whole file from the start.
            TopRecord* match = current[at] == record ? &current[at] : nullptr;
            for (std::size_t i = 0; !match && i < current.size(); ++i)
                if (current[i] == record) match = &current[i];
            // Once marked, an entry no longer equals its unsent copy, so a second sent entry with
            // identical fields finds the next match instead of this one again.
            if (match) match->Uploaded = true;
        }
    });
    return outcome;
}
