/*
 * Turns a game into a fixed 87-byte image and back, and carries that image to and from a file.
 * Encoding and decoding share the offsets and the low-byte-first order, so a change to one side
 * needs the same change on the other. Reading checks the size before the content, and writing
 * hands the whole image to ReplaceFile.
 */
#include "game/savedgame.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t ScoreOffset = 81;
constexpr std::size_t SecondsOffset = 83;

}  // namespace

SavedGameBytes EncodeSavedGame(const SavedGame& saved)
{
    SavedGameBytes bytes{};
    for (int x = 1; x <= BoardSize; ++x)
        for (int y = 1; y <= BoardSize; ++y) bytes[static_cast<std::size_t>((x - 1) * 9 + (y - 1))] = saved.Board(x, y);
    // Unsigned, so that a negative score splits cleanly: -2 becomes 0xFFFE, stored as FE, FF.
    const auto score = static_cast<std::uint16_t>(saved.Score);
    bytes[ScoreOffset] = static_cast<std::uint8_t>(score & 0xFF);
    bytes[ScoreOffset + 1] = static_cast<std::uint8_t>(score >> 8);
    const auto seconds = static_cast<std::uint32_t>(saved.PlaySeconds);
    for (std::size_t i = 0; i < 4; ++i) bytes[SecondsOffset + i] = static_cast<std::uint8_t>(seconds >> (8 * i));
    return bytes;
}

std::optional<SavedGame> DecodeSavedGame(const SavedGameBytes& bytes)
{
    SavedGame saved;
    for (int x = 1; x <= BoardSize; ++x)
        for (int y = 1; y <= BoardSize; ++y) {
            const std::uint8_t v = bytes[static_cast<std::size_t>((x - 1) * 9 + (y - 1))];
            // One bad cell rejects the whole game; the score has no such test, as each 16-bit
            // pattern is a valid number.
            if (!IsCellValue(v)) return std::nullopt;
            saved.Board(x, y) = v;
        }
    // The narrowing restores the sign: FE, FF joins to 65534, which becomes -2.
    saved.Score = static_cast<std::int16_t>(bytes[ScoreOffset] | (bytes[ScoreOffset + 1] << 8));
    std::uint32_t seconds = 0;
    // Widened before the shift, since a byte promoted to int could be shifted into the sign bit.
    for (std::size_t i = 0; i < 4; ++i) seconds |= static_cast<std::uint32_t>(bytes[SecondsOffset + i]) << (8 * i);
    // Negative seconds come from a clock set back during the game: the game is kept, its time
    // counted from zero.
    saved.PlaySeconds = std::max(0, static_cast<std::int32_t>(seconds));
    return saved;
}

std::optional<SavedGame> ReadSavedGame(const std::filesystem::path& file)
{
    const FileBytes read = ReadFileBytes(file, SavedGameSize);
    if (read.State != FileState::Read || read.Bytes.size() != SavedGameSize) return std::nullopt;
    SavedGameBytes bytes{};
    std::memcpy(bytes.data(), read.Bytes.data(), bytes.size());
    return DecodeSavedGame(bytes);
}

bool WriteSavedGame(const std::filesystem::path& file, const SavedGame& saved)
{
    const SavedGameBytes bytes = EncodeSavedGame(saved);
    return ReplaceFile(file, std::string(bytes.begin(), bytes.end()));
}
