#pragma once

#include <QString>

// The folder that every runtime file is named relative to: the executable's folder, unless a
// test has set another one.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The path of a file named relative to the program folder in the game's own notation, such as
// "\data\set.ini" or "Image\mainball1.bmp": backslashes become slashes.
QString ProgramFile(const QString& relative);

// The folder our own modules (the audio and the network code) are loaded from: the executable's
// folder, unless a test has set another one. Moving the program folder of a test's runtime files
// does not move it.
QString ModuleFolder();
void SetModuleFolder(const QString& folder);
// The path of the module file `name` in the module folder.
QString ModuleFile(const QString& name);
