#pragma once

#include "scores/toprecord.h"

#include <string>
#include <string_view>

// Player names on disk take exactly 20 bytes, blank-filled on the right.
//
// Writing: the name's first 20 characters are stored one byte each in Windows-1252 when all of
// them have a byte there; otherwise (or when those bytes would read back as UTF-8) the name is
// stored as UTF-8, cut at the last whole character that fits in 20 bytes.
// Reading: bytes that form valid UTF-8 are taken as UTF-8, any other bytes as Windows-1252, so
// files written by earlier versions in that code page read as they were meant.

// The stored form of a UTF-8 name.
std::array<char, TopNameLength> EncodeTopName(std::string_view name);

// The stored name as UTF-8 text, trailing blanks included ("vantorix.test" and 7 blanks).
std::string DecodeTopName(const std::array<char, TopNameLength>& stored);
inline std::string DecodeTopName(const TopRecord& record) { return DecodeTopName(record.RecordName); }
