#pragma once

#include "scores/toprecord.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class Clock;
class Random;

// The score server: its base address (scheme, host, optional port) comes from the settings; the
// upload and the online list hang their paths under it.
inline constexpr std::string_view DefaultScoreServer = "http://www.vantorix.example";
inline constexpr std::string_view UploadPath = "/vantorix/upload.asp";
inline constexpr std::string_view OnlineListPath = "/vantorix/toplist.asp";
inline constexpr std::string_view UploadContentType = "Content-Type: application/x-www-form-urlencoded";

// The base address of a setting: an http:// or https:// address with a host and nothing after
// the host and port but an optional final "/" (which is dropped); anything else gives
// DefaultScoreServer, so a setting can never point the upload at another scheme or path.
std::string ScoreServerBase(std::string_view setting);

// Every byte but the unreserved letters, digits, "-", ".", "_" and "~" as "%XX" (RFC 3986), so a
// value can neither add nor change a query key. The text is taken as UTF-8 bytes.
std::string PercentEncode(std::string_view text);

// A text without its trailing blanks and NULs; those before the last other character stay.
std::string TrimPadding(std::string_view text);

// The address of the upload of one record of list level (1..6): the server's base address,
// the upload path and the query level, playername, upscore, update, uptime, address.
std::string BuildUploadUrl(std::string_view serverBase, std::int16_t level, const TopRecord& record,
                           std::string_view address);

// Sends one request; true when it completed (a reply arrived, whatever its status), false when it
// could not (refused, no answer, unknown host, abandoned because the upload is ending).
using UploadPost = std::function<bool(const std::string& url)>;
// Draws the progress bar at a step (2 when the file is open, then 3 to 50, one per record).
using UploadProgress = std::function<void(std::int16_t value)>;
// Told the level (1..6) of each record's list before the record is read.
using UploadLevel = std::function<void(std::int16_t level)>;

struct UploadOutcome {
    int Sent = 0;            // requests that completed, so entries now marked sent
    int FailedRecord = 0;    // the record (1..48) whose request could not complete; 0: none
    bool Written = false;    // the file was rewritten
};

// Sends every unsent entry of the high-score file in record order, one request each, and marks
// it sent once its request has completed; the file is then rewritten once, through the scratch
// copy, and is not locked while the requests run. The first request that cannot complete leaves
// its entry unsent and ends the sending: the records after it are kept unchanged, so a dead
// server costs one timeout, not one per entry.
UploadOutcome UpLoadScores(const std::filesystem::path& dataFolder, std::string_view serverBase,
                           std::string_view address, Random& random, const Clock& clock, const UploadPost& post,
                           const UploadProgress& progress, const UploadLevel& setLevel = {});
