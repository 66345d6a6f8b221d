#pragma once

#include "platform/httppost.h"

#include <QString>
#include <QUrl>

#include <filesystem>

class CIniFile;
class Clock;
class Random;
class frmDialog;

// The score server's base address: the "ScoreServer" value of the [Settings] section, such as
// "https://scores.example.org:8443"; a missing value or one that is not an http or https address
// of a host gives the default server.
QString ScoreServer(const CIniFile& settingsIni);

// The online list of the server, always level 1: "<server>/vantorix/toplist.asp?level=1".
QUrl OnlineListUrl(const CIniFile& settingsIni);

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
