#include "platform/modules/modulelibrary.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <link.h>

namespace {

// Whether the file holds every segment its program headers map. The loader maps a cut-short file
// all the same, and the first touch of a page past its end would end the program (SIGBUS).
bool SegmentsFitFile(QFile& file)
{
    const qint64 size = file.size();
    constexpr unsigned char OurClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    ElfW(Ehdr) header{};
    const qint64 read = file.read(reinterpret_cast<char*>(&header), sizeof header);
    // No library of this machine's class: the loader refuses it by itself, and says why.
    if (read <= EI_CLASS || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != OurClass)
        return true;
    if (read != static_cast<qint64>(sizeof header)) return false;
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phoff > static_cast<std::uint64_t>(size)) return false;
    const std::uint64_t tableBytes = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (tableBytes > static_cast<std::uint64_t>(size) - header.e_phoff) return false;
    if (!file.seek(static_cast<qint64>(header.e_phoff))) return false;
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        if (file.read(reinterpret_cast<char*>(&segment), sizeof segment) != static_cast<qint64>(sizeof segment))
            return false;
        if (segment.p_type != PT_LOAD) continue;
        if (segment.p_offset > static_cast<std::uint64_t>(size) ||
            segment.p_filesz > static_cast<std::uint64_t>(size) - segment.p_offset)
            return false;
    }
    return true;
}

}  // namespace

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
    QFile bytes(path);
    if (!bytes.open(QIODevice::ReadOnly)) {
        fault = bytes.errorString();
        return nullptr;
    }
    if (!SegmentsFitFile(bytes)) {
        fault = QStringLiteral("the file is cut short");
        return nullptr;
    }
    bytes.close();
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
