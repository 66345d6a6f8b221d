#pragma once

// Our own modules (the audio and the network code, shared libraries beside the executable),
// opened with the dynamic loader at their first use. A module is never unloaded: its threads
// and its libraries' exit handlers may outlive any of its objects.

#include <QString>

// Opens the module at `path` and finds its exported function `entry`. Nothing when the file is
// missing, is no library for this machine, or lacks the entry; `fault` then says why.
void* OpenModuleEntry(const QString& path, const char* entry, QString& fault);

// What the entry of the module at `path` returns, when that is a table of this program's version
// of the interface (Module::EntryName, Module::InterfaceVersion, a leading Version field).
template <typename Module>
const Module* OpenModule(const QString& path, QString& fault)
{
    void* symbol = OpenModuleEntry(path, Module::EntryName, fault);
    if (!symbol) return nullptr;
    const auto entry = reinterpret_cast<const Module* (*)()>(symbol);
    const Module* module = entry();
    if (!module || module->Version != Module::InterfaceVersion) {
        fault = QStringLiteral("it was built for another version of the game");
        return nullptr;
    }
    return module;
}

// The one line on stderr about a module that could not be loaded, and what the game does without.
void TellModuleFault(const QString& path, const QString& fault, const QString& without);
