#pragma once

#include "base/filerewrite.h"
#include "game/cell.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

// The game saved on exit: 87 bytes, little-endian, no header. Bytes 0..80 hold Board(x, y) at
// offset (x - 1) * 9 + (y - 1), column by column from the top; 81..82 the score (16-bit signed);
// 83..86 the playing seconds (32-bit signed).
struct SavedGame {
    BoardGrid Board;
    std::int16_t Score = 0;
    std::int32_t PlaySeconds = 0;
};

inline constexpr std::size_t SavedGameSize = 87;
using SavedGameBytes = std::array<std::uint8_t, SavedGameSize>;

SavedGameBytes EncodeSavedGame(const SavedGame& saved);

// Nothing for bytes that no game of ours writes: a cell that holds no cell value. Negative playing
// seconds read as 0.
std::optional<SavedGame> DecodeSavedGame(const SavedGameBytes& bytes);

// Nothing when the file is missing, unreadable, not a regular file, shorter than 87 bytes or not
// a saved game. Bytes after the 87th are not looked at.
std::optional<SavedGame> ReadSavedGame(const std::filesystem::path& file);

// Replaces the file with the 87 bytes of saved, through the one atomic rewrite: on failure (full
// disk, unwritable folder) the old file stays as it was and the result is false.
bool WriteSavedGame(const std::filesystem::path& file, const SavedGame& saved);
