#pragma once

#include <QUrl>

#include <functional>

// Opens a web page, a mail address or a local file in the program the desktop has for it (the web
// browser, the mail program, the help viewer), without waiting for it. The result tells only
// whether the desktop took the request.
bool ShellOpen(const QUrl& target);

// Tests replace the desktop's opener with their own to see what would be opened; an empty
// function puts the desktop's opener back.
using ShellOpener = std::function<bool(const QUrl&)>;
void SetShellOpener(ShellOpener opener);
