/*
 * Builds file paths on two independent base folders, each the executable's directory until an
 * override is set. The overrides are function-local statics, shared by the whole process and
 * created on first use.
 */
#include "platform/files/programfolder.h"

#include <QCoreApplication>

namespace {

QString& FolderOverride()
{
    static QString folder;
    return folder;
}

QString& ModuleFolderOverride()
{
    static QString folder;
    return folder;
}

}  // namespace

QString ProgramFolder()
{
    if (!FolderOverride().isEmpty()) return FolderOverride();
    return QCoreApplication::applicationDirPath();
}

// An empty folder brings the executable's directory back.
void SetProgramFolder(const QString& folder) { FolderOverride() = folder; }

QString ProgramFile(const QString& relative)
{
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With folder /game, both "\data\set.ini" and "data\set.ini" give "/game/data/set.ini".
    if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
    return ProgramFolder() + path;
}

QString ModuleFolder()
{
    if (!ModuleFolderOverride().isEmpty()) return ModuleFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void SetModuleFolder(const QString& folder) { ModuleFolderOverride() = folder; }

QString ModuleFile(const QString& name) { return ModuleFolder() + QLatin1Char('/') + name; }
