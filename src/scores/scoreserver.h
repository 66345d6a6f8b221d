#pragma once

#include <QString>
#include <QUrl>

class CIniFile;

// The score server's base address: the "ScoreServer" value of the [Settings] section, such as
// "https://scores.example.org:8443"; a missing value or one that is not an http or https address
// of a host gives the default server.
QString ScoreServer(const CIniFile& settingsIni);

// The online list of the server, always level 1: "<server>/vantorix/toplist.asp?level=1".
QUrl OnlineListUrl(const CIniFile& settingsIni);
