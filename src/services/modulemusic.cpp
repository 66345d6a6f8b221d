/*
 * Makes each player at its first use and keeps it for later calls; PlayWave goes through
 * EffectPlayer, so the first effect may load the audio module.
 */
#include "services/modulemusic.h"

#include "platform/modules/audioloader.h"

void ModuleMusic::PlayWave(const QString& FileName, int16_t Wait) { EffectPlayer().Play(FileName, Wait != 0); }

WaveOutput& ModuleMusic::EffectPlayer()
{
    if (!effectPlayer_) effectPlayer_ = NewWaveOutput(LoadAudioModule());
    return *effectPlayer_;
}

MidiOutput& ModuleMusic::MusicPlayer()
{
    if (!musicPlayer_) musicPlayer_ = NewMidiOutput(LoadAudioModule());
    return *musicPlayer_;
}
