#pragma once

#include "platform/net/netmodule.h"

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
// advances the progress bar. Each request runs off the window thread while events are handled,
// so the windows keep painting. The first request that cannot complete ends the sending and
// leaves the rest unsent; so does closing the dialog or the program, which abandons the request
// in flight at once. The entries answered by then are marked in the one rewrite of the file.
// The request object comes from the network module, loaded for the first entry sent; without the
// module no request completes, and every entry stays unsent.
void UpLoadScores(frmDialog& dialog, ScoreUploadContext& context);
