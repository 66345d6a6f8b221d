#include "scores/windows/uploadclient.h"

#include "platform/ui/doevents.h"
#include "platform/modules/netloader.h"
#include "platform/ui/surface.h"
#include "platform/ui/textbox.h"
#include "scores/windows/frmdialog.h"
#include "scores/upload.h"
#include "services/settings/inifile.h"

#include <QPointer>

#include <memory>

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
    return QUrl(ScoreServer(settingsIni) + path + QStringLiteral("?level=1"), QUrl::StrictMode);
}

void UpLoadScores(frmDialog& dialog, ScoreUploadContext& context)
{
    const std::string address = dialog.txtAddress->Text().toStdString();  // UTF-8, as it is now
    const std::string server = ScoreServer(context.SettingsIni).toStdString();
    std::unique_ptr<HttpPoster> request;  // made for the first entry sent: the network module loads then
    const std::vector<std::string> headers = {std::string(UploadContentType)};
    const QPointer<frmDialog> alive(&dialog);
    bool abandoned = false;
    ::UpLoadScores(
        context.DataFolder, server, address, context.random, context.clock,
        [&](const std::string& url) {
            // Once the dialog or the program has closed, no further entry is sent.
            if (abandoned || !alive) return false;
            if (!request) request = NewHttpPoster(LoadNetModule(), context.Timeouts);
            HttpReply reply;
            // The request runs on a thread of its own while the windows paint and tick; closing the
            // dialog or the program abandons it, and an entry without its answer stays unsent.
            abandoned = !WaitForWork([&] { reply = request->PostWithoutBody(url, headers); }, [&] { request->Abort(); },
                                     alive.data());
            return reply.Completed;
        },
        [&](std::int16_t value) {
            if (alive) dialog.DrawGradient(*dialog.picProcess, value);  // shown at the next paint
        },
        [&](std::int16_t level) {
            if (alive) dialog.upGameLevel = level;
        });
}
