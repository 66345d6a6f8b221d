/*
 * Loads the audio module once per process and makes players from it, with silent ones to fall back
 * on. The result of LoadAudioModule, null or not, goes straight into NewWaveOutput and
 * NewMidiOutput, which both return an object in either case, so callers need no null check.
 */
#include "platform/modules/audioloader.h"

#include "platform/modules/modulelibrary.h"
#include "platform/files/programfolder.h"

namespace {

// The effects player without a module: nothing sounds, as with no sound device.
class SilentWave final : public WaveOutput {
public:
    void Play(const QString&, bool) override {}
    void Stop() override {}
    bool IsPlaying() const override { return false; }
    bool IsPlayingDefault() const override { return false; }
    QString PlayingFile() const override { return {}; }
    bool HasDevice() const override { return false; }
};

// The music player without a module: a track set is remembered and never plays.
class SilentMidi final : public MidiOutput {
public:
    // Kept so that FileName still answers with the track set, though IsLoaded stays false.
    void SetFileName(const QString& fileName) override { fileName_ = fileName; }
    QString FileName() const override { return fileName_; }
    double Position() const override { return 0; }
    double Length() const override { return 0; }
    void Stop() override {}
    bool IsLoaded() const override { return false; }
    bool IsPlaying() const override { return false; }

private:
    QString fileName_;
};

bool& Tried()
{
    static bool tried = false;
    return tried;
}

}  // namespace

const AudioModule* LoadAudioModule()
{
    // The static's initialiser runs once, even when threads race here. A failed load is kept as
    // null, so it is neither retried nor told again.
    static const AudioModule* const module = [] {
        // Set before the attempt, so that a failed load counts as tried too.
        Tried() = true;
        const QString path = ModuleFile(QString::fromLatin1(AudioModule::FileName));
        QString fault;
        const AudioModule* opened = OpenModule<AudioModule>(path, fault);
        if (!opened) TellModuleFault(path, fault, QStringLiteral("the game plays without sound and music"));
        return opened;
    }();
    return module;
}

// Only reads the flag; asking does not load the module.
bool AudioModuleTried() { return Tried(); }

std::unique_ptr<WaveOutput> NewWaveOutput(const AudioModule* module)
{
    // A loaded module may still return no player: null from either cause gives the silent one.
    WaveOutput* player = module ? module->NewWaveOutput() : nullptr;
    if (!player) return std::make_unique<SilentWave>();
    return std::unique_ptr<WaveOutput>(player);
}

std::unique_ptr<MidiOutput> NewMidiOutput(const AudioModule* module)
{
    MidiOutput* player = module ? module->NewMidiOutput() : nullptr;
    if (!player) return std::make_unique<SilentMidi>();
    return std::unique_ptr<MidiOutput>(player);
}
