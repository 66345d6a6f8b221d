#include "platform/shellopen.h"

#include <QDesktopServices>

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
