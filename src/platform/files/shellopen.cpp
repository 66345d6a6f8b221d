#include "platform/files/shellopen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

// The opener in force: empty means the desktop's (xdg-open behind QDesktopServices, given the
// address as one argument, never through a shell).
ShellOpener& CurrentOpener()
{
    static ShellOpener opener;
    return opener;
}

}  // namespace

bool ShellOpen(const QUrl& target)
{
    if (!target.isValid() || target.isEmpty()) return false;
    const ShellOpener& opener = CurrentOpener();
    return opener ? opener(target) : QDesktopServices::openUrl(target);
}

void SetShellOpener(ShellOpener opener) { CurrentOpener() = std::move(opener); }

void ShellOpenChecked(const QUrl& target, QObject* context, std::function<void(bool opened)> done)
{
    const QPointer<QObject> guard(context);
    if (!target.isValid() || target.isEmpty()) {
        done(false);
        return;
    }
    if (const ShellOpener& opener = CurrentOpener()) {
        done(opener(target));
        return;
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) {
        done(false);
        return;
    }
    // The answer is given once: by the exit status, a failed start or the end of the grace time.
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto answer = [pending, guard](bool opened) {
        if (!*pending) return;
        const std::function<void(bool)> report = std::move(*pending);
        *pending = nullptr;
        if (guard) report(opened);
    };
    // Owned by the application, so that a viewer still running keeps its opener after the window closes.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments({target.isLocalFile() ? target.toLocalFile() : target.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
        answer(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        answer(false);
        process->deleteLater();
    });
    QTimer::singleShot(OpenGraceMs, process, [answer] { answer(true); });
    process->start();
}
