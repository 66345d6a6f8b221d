#pragma once

#include <QUrl>

#include <functional>

class QObject;

// Opens a web page, a mail address or a local file in the program the desktop has for it (the web
// browser, the mail program, the help viewer), without waiting for it. The result tells only
// whether the desktop took the request.
bool ShellOpen(const QUrl& target);

// Tests replace the desktop's opener with their own to see what would be opened; an empty
// function puts the desktop's opener back.
using ShellOpener = std::function<bool(const QUrl&)>;
void SetShellOpener(ShellOpener opener);

// Opens target as ShellOpen does and tells done, once it is known, whether a program took it;
// done is not called when context is gone by then. On the desktop this runs xdg-open with the
// target as its one argument (no shell) and reads its exit status: 0 is opened; 2 (no such file),
// 3 (no program for it), 4 (the program failed) or xdg-open missing is not. Without a desktop of
// its own, xdg-open runs the viewer in the foreground and returns only when the viewer closes,
// so one still running after OpenGraceMs counts as opened. A replaced opener answers at once.
inline constexpr int OpenGraceMs = 3000;
void ShellOpenChecked(const QUrl& target, QObject* context, std::function<void(bool opened)> done);
