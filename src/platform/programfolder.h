#pragma once

#include <QString>

// The folder that every runtime file is named relative to: the executable's folder, unless a
// test has set another one.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The path of a file named relative to the program folder in the game's own notation, such as
// "\data\set.ini" or "Image\mainball1.bmp": backslashes become slashes.
QString ProgramFile(const QString& relative);
