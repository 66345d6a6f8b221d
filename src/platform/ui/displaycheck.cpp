#include "platform/ui/displaycheck.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

// A message handler gets no context: what it holds back lives here while a DisplayCheck does.
struct HeldMessage {
    QtMsgType Type;
    const char* File;  // the context's texts are the logging macros' literals
    int Line;
    const char* Function;
    const char* Category;
    QString Text;
};
QtMessageHandler PreviousHandler = nullptr;
QList<HeldMessage>* HeldMessages = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (HeldMessages) HeldMessages->append({type, context.file, context.line, context.function, context.category, text});
}

constexpr const char* PlatformVariable = "QT_QPA_PLATFORM";

}  // namespace

DisplayCheck::DisplayCheck()
{
    // An empty value is the toolkit's default too: only a platform named by the user stays.
    if (qEnvironmentVariableIsEmpty(PlatformVariable)) choseX11_ = qputenv(PlatformVariable, QByteArrayLiteral("xcb"));
    HeldMessages = new QList<HeldMessage>;
    PreviousHandler = qInstallMessageHandler(HoldMessage);
}

DisplayCheck::~DisplayCheck()
{
    qInstallMessageHandler(PreviousHandler);
    if (choseX11_) qunsetenv(PlatformVariable);
    const QList<HeldMessage> held = std::move(*HeldMessages);
    delete HeldMessages;
    HeldMessages = nullptr;
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.File, message.Line, message.Function, message.Category);
        qt_message_output(message.Type, context, message.Text);
    }
}
