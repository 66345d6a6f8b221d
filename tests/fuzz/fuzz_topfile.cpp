// The high-score reader with a rewrite that changes nothing: whole records survive byte for byte,
// the rest become default entries, every score decodes into 0..32767 and names come back as
// valid UTF-8.

#include "base/clock.h"
#include "base/random.h"
#include "fuzzcheck.h"
#include "scores/topfile.h"
#include "scores/topname.h"

#include <fstream>
#include <iterator>

namespace {

// Gives the same moment on each call, so the reads and the rewrite in one run all see one time.
// The fraction .75 is three quarters of a day, hence 18:00.
class StillClock final : public Clock {
public:
    double Now() const override { return 45366.75; }  // 15 March 2024, 18:00
};

// Goes by the form of the bytes alone: the lead byte sets the length and each byte after it must
// look like 10xxxxxx. For C3 A9, C3 & E0 is C0, so the length is 2, and A9 & C0 is 80, so the pair
// passes. Empty text is valid.
bool IsValidUtf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                                  : (lead & 0xF8) == 0xF0 ? 4 : 0;
        // Length 0 means a byte that cannot start a character; going on with it would leave at
        // unmoved and the loop endless. The second test keeps the inner loop within the text.
        if (length == 0 || at + length > text.size()) return false;
        for (std::size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return false;
        at += length;
    }
    return true;
}

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path folder = FuzzFolder();
    WriteFuzzFile(folder / TopFileName, bytes);
    StillClock clock;
    Random random(clock, size);

    const TopList records = ReadTopList(folder, random, clock);
    FUZZ_CHECK(ReadAll(folder / TopFileName) == bytes);  // reading never writes an existing file
    for (const TopRecord& record : records) {
        const std::int16_t score = DecodeTopScore(record);
        FUZZ_CHECK(score >= 0 && score <= TopScoreMax);
        FUZZ_CHECK(IsValidUtf8(DecodeTopName(record)));
    }
    const TopSummaries summaries = SummarizeTopList(records);
    for (int level = 1; level <= TopListCount; ++level)
        FUZZ_CHECK(summaries.TopMax[static_cast<std::size_t>(level)] >= 0);

    // The empty edit leaves the list alone, so a changed byte can only come from reading and
    // writing it.
    FUZZ_CHECK(RewriteTopList(folder, random, clock, [](TopList&) {}));
    const std::string after = ReadAll(folder / TopFileName);
    FUZZ_CHECK(after.size() == TopFileSize);
    // Dividing before multiplying rounds down to complete records: two and a half records of input
    // count as two. Input beyond TopFileSize is cut off first.
    const std::size_t whole = std::min<std::size_t>(size, TopFileSize) / TopRecordSize * TopRecordSize;
    FUZZ_CHECK(after.compare(0, whole, bytes.substr(0, whole)) == 0);
    const TopList reread = ReadTopList(folder, random, clock);
    // Starts at the first record the input did not hold in full; a cut-off record counts as
    // missing too.
    for (std::size_t i = whole / TopRecordSize; i < reread.size(); ++i) {
        FUZZ_CHECK(DecodeTopScore(reread[i]) == DefaultTopScore);
        FUZZ_CHECK(reread[i].PlaySeconds == DefaultTopSeconds && reread[i].Uploaded);
    }
    return 0;
}
