/*
 * Builds the score server's base address and the online list's address from the settings, falling
 * back to the built-in server. OnlineListUrl goes through ScoreServer, so both follow the same
 * setting.
 */
#include "scores/scoreserver.h"

#include "scores/upload.h"
#include "services/inifile.h"

QString ScoreServer(const CIniFile& settingsIni)
{
    const QString setting = settingsIni.GetSetting(QStringLiteral("Settings"), QStringLiteral("ScoreServer"),
                                                   QString::fromLatin1(DefaultScoreServer.data(),
                                                                       static_cast<qsizetype>(DefaultScoreServer.size())));
    return QString::fromStdString(ScoreServerBase(setting.toStdString()));
}

QUrl OnlineListUrl(const CIniFile& settingsIni)
{
    const QString path = QString::fromLatin1(OnlineListPath.data(), static_cast<qsizetype>(OnlineListPath.size()));
    // StrictMode makes a malformed address an invalid QUrl instead of silently correcting it.
    return QUrl(ScoreServer(settingsIni) + path + QStringLiteral("?level=1"), QUrl::StrictMode);
}
