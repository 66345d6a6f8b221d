/*
 * Connects the upload page of the dialog to the upload routine and builds the server addresses
 * from the settings. UpLoadScores passes that routine three callbacks, for sending a request,
 * moving the bar and noting the level, so that it needs to know neither the dialog nor the HTTP
 * class.
 */
#include "scores/frmupload.h"

#include "platform/surface.h"
#include "platform/textbox.h"
#include "scores/frmdialog.h"
#include "scores/upload.h"
#include "services/inifile.h"

QString ScoreServer(const CIniFile& settingsIni)
{
    // The default fills in for a missing setting; ScoreServerBase then checks whichever value was
    // obtained.
    const QString setting = settingsIni.GetSetting(QStringLiteral("Settings"), QStringLiteral("ScoreServer"),
                                                   QString::fromLatin1(DefaultScoreServer.data(),
                                                                       static_cast<qsizetype>(DefaultScoreServer.size())));
    return QString::fromStdString(ScoreServerBase(setting.toStdString()));
}

QUrl OnlineListUrl(const CIniFile& settingsIni)
{
    const QString path = QString::fromLatin1(OnlineListPath.data(), static_cast<qsizetype>(OnlineListPath.size()));
    return QUrl(ScoreServer(settingsIni) + path + QStringLiteral("?level=1"), QUrl::StrictMode);
}

void UpLoadScores(frmDialog& dialog, ScoreUploadContext& context)
{
    const std::string address = dialog.txtAddress->Text().toStdString();  // UTF-8, as it is now
    const std::string server = ScoreServer(context.SettingsIni).toStdString();
    // Lives for the whole upload and is shared by all posts. The callbacks hold it, the headers
    // and the dialog by reference, so they must not be kept beyond this call.
    HttpRequest request(context.Timeouts);
    const std::vector<std::string> headers = {std::string(UploadContentType)};
    ::UpLoadScores(
        context.DataFolder, server, address, context.random, context.clock,
        [&](const std::string& url) { return request.PostWithoutBody(url, headers).Completed; },
        [&](std::int16_t value) {
            dialog.DrawGradient(*dialog.picProcess, value);
            dialog.picProcess->repaint();  // paints now, without letting any event in
        },
        [&](std::int16_t level) { dialog.upGameLevel = level; });
}
