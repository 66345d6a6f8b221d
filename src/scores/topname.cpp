#include "scores/topname.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// Windows-1252 bytes 0x80..0x9F; its five unassigned bytes map to the C1 code of the same value,
// so every byte reads as some character and that character writes back as the same byte.
constexpr char32_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t Replacement = 0xFFFD;

// The code point starting at text[at] and its length in bytes; a byte that starts no valid
// UTF-8 sequence (overlong, surrogate, out of range, cut short) is one U+FFFD of length 1.
std::pair<char32_t, std::size_t> NextCodePoint(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) { length = 2; cp = lead & 0x1F; least = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; cp = lead & 0x0F; least = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; cp = lead & 0x07; least = 0x10000; }
    else return {Replacement, 1};
    if (at + length > text.size()) return {Replacement, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {Replacement, 1};
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {Replacement, 1};
    return {cp, length};
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto [cp, length] = NextCodePoint(text, at);
        if (cp == Replacement && length == 1) return false;
        at += length;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The Windows-1252 byte of a character, or -1 when the code page has none.
int Cp1252Byte(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    const auto* found = std::find(std::begin(Cp1252High), std::end(Cp1252High), cp);
    return found == std::end(Cp1252High) ? -1 : 0x80 + static_cast<int>(found - std::begin(Cp1252High));
}

char32_t Cp1252Char(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? Cp1252High[byte - 0x80] : char32_t{byte};
}

}  // namespace

std::array<char, TopNameLength> EncodeTopName(std::string_view name)
{
    // The first 20 characters; an invalid input byte counts as one U+FFFD.
    std::vector<char32_t> chars;
    for (std::size_t at = 0; at < name.size() && chars.size() < TopNameLength;) {
        const auto [cp, length] = NextCodePoint(name, at);
        chars.push_back(cp);
        at += length;
    }

    std::array<char, TopNameLength> stored;
    stored.fill(' ');

    bool singleByte = true;
    for (std::size_t i = 0; i < chars.size() && singleByte; ++i) {
        const int byte = Cp1252Byte(chars[i]);
        if (byte < 0) singleByte = false;
        else stored[i] = static_cast<char>(byte);
    }
    // "Ã©" in Windows-1252 is the UTF-8 of "é": such a name is stored as UTF-8 so it reads back.
    const bool allAscii = std::all_of(chars.begin(), chars.end(), [](char32_t cp) { return cp < 0x80; });
    if (singleByte && (allAscii || !IsValidUtf8(std::string_view(stored.data(), stored.size())))) return stored;

    stored.fill(' ');
    std::size_t used = 0;
    for (const char32_t cp : chars) {
        std::string utf8;
        AppendUtf8(utf8, cp);
        if (used + utf8.size() > stored.size()) break;
        std::copy(utf8.begin(), utf8.end(), stored.begin() + static_cast<std::ptrdiff_t>(used));
        used += utf8.size();
    }
    return stored;
}

std::string DecodeTopName(const std::array<char, TopNameLength>& stored)
{
    const std::string_view bytes(stored.data(), stored.size());
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string text;
    for (const char byte : bytes) AppendUtf8(text, Cp1252Char(static_cast<unsigned char>(byte)));
    return text;
}
