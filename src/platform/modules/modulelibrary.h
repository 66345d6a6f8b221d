#pragma once

// Our own modules (the audio and the network code, shared libraries beside the executable),
// opened with the dynamic loader at their first use. A module is never unloaded: its threads
// and its libraries' exit handlers may outlive any of its objects.

#include "platform/files/programfolder.h"

#include <QString>

#include <memory>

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

// Whether LoadModuleOnce<Module> has been called in this process.
template <typename Module>
bool& ModuleTried()
{
    static bool tried = false;
    return tried;
}

// The module Module::FileName of the module folder, loaded at the first call and kept for the
// process; nothing when it cannot be loaded, which the first call tells in one line on stderr with
// what the game does `without` it.
template <typename Module>
const Module* LoadModuleOnce(const QString& without)
{
    static const Module* const module = [&without] {
        ModuleTried<Module>() = true;
        const QString path = ModuleFile(QString::fromLatin1(Module::FileName));
        QString fault;
        const Module* opened = OpenModule<Module>(path, fault);
        if (!opened) TellModuleFault(path, fault, without);
        return opened;
    }();
    return module;
}

// What a module made, or a `StandIn` of the same interface when there was no module or it made
// nothing.
template <typename StandIn, typename Interface>
std::unique_ptr<Interface> MadeOr(Interface* made)
{
    if (!made) return std::make_unique<StandIn>();
    return std::unique_ptr<Interface>(made);
}
