#include "platform/modules/audioloader.h"

#include "platform/modules/modulelibrary.h"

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

}  // namespace

const AudioModule* LoadAudioModule()
{
    return LoadModuleOnce<AudioModule>(QStringLiteral("the game plays without sound and music"));
}

bool AudioModuleTried() { return ModuleTried<AudioModule>(); }

std::unique_ptr<WaveOutput> NewWaveOutput(const AudioModule* module)
{
    return MadeOr<SilentWave>(module ? module->NewWaveOutput() : nullptr);
}

std::unique_ptr<MidiOutput> NewMidiOutput(const AudioModule* module)
{
    return MadeOr<SilentMidi>(module ? module->NewMidiOutput() : nullptr);
}
