#include "platform/modulelibrary.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <dlfcn.h>

void* OpenModuleEntry(const QString& path, const char* entry, QString& fault)
{
    // Checked first: the loader's open() of a named pipe would wait for a writer.
    const QFileInfo file(path);
    if (!file.exists()) {
        fault = QStringLiteral("the file is missing");
        return nullptr;
    }
    if (!file.isFile()) {
        fault = QStringLiteral("it is not a regular file");
        return nullptr;
    }
    // Bound now, so that a library it lacks shows here and not at a first call; kept to itself,
    // so that its symbols never stand in for the executable's.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        fault = error ? QString::fromLocal8Bit(error) : QStringLiteral("it could not be opened");
        return nullptr;
    }
    ::dlerror();
    void* symbol = ::dlsym(handle, entry);
    if (!symbol) {
        fault = QStringLiteral("it has no entry %1").arg(QString::fromLatin1(entry));
        ::dlclose(handle);  // nothing of it has run but its initialisers
        return nullptr;
    }
    return symbol;
}

void TellModuleFault(const QString& path, const QString& fault, const QString& without)
{
    std::fprintf(stderr, "vantorix: cannot load the module %s (%s); %s\n", QFile::encodeName(path).constData(),
                 fault.toLocal8Bit().constData(), without.toLocal8Bit().constData());
}
