/*
 * Creates each player on first request and keeps it for later calls; PlayWave reaches the effects
 * player through the same accessor.
 */
#include "services/modulemusic.h"

void ModuleMusic::PlayWave(const QString& FileName, int16_t Wait) { EffectPlayer().Play(FileName, Wait != 0); }

WavePlayer& ModuleMusic::EffectPlayer()
{
    if (!effectPlayer_) effectPlayer_ = std::make_unique<WavePlayer>();
    return *effectPlayer_;
}

MidiPlayer& ModuleMusic::MusicPlayer()
{
    if (!musicPlayer_) musicPlayer_ = std::make_unique<MidiPlayer>();
    return *musicPlayer_;
}
