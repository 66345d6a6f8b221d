#pragma once

#include "platform/httppost.h"

#include <filesystem>

class CIniFile;
class Clock;
class Random;
class frmDialog;

// What the upload works with; owned by main() and outliving the dialog.
struct ScoreUploadContext {
    std::filesystem::path DataFolder;  // where toplist.txt lies
    Random& random;
    const Clock& clock;
    const CIniFile& SettingsIni;       // the score server's address
    HttpTimeouts Timeouts{};           // connection 3 s, whole request 5 s
};

// The upload behind the dialog's upload button: takes the address box's text once, sends each
// unsent entry to the score server of the settings with one request object, marks it sent, and
// advances the progress bar (repainted at once: no events are handled until the file is written).
// The first request that cannot complete ends the sending and leaves the rest unsent.
void UpLoadScores(frmDialog& dialog, ScoreUploadContext& context);
