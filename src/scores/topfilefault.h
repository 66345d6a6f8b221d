#pragma once

// For tests only: the replacement of the high-score file with a failure forced at one step, to
// show that the old file survives every failure before the rename.

#include "scores/topfile.h"

enum class TopWriteFault {
    None,
    CreateScratch,  // the scratch copy cannot be created
    Write,          // the disk fills after half the records
    Flush,          // the flush to disk fails
    Rename,         // the rename over the file fails
};

bool WriteTopListWithFault(const std::filesystem::path& dataFolder, const TopList& records, TopWriteFault fault);
