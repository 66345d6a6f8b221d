/*
 * Keeps the music switch, the track number, the timer and the player in step. Start and Stop
 * change them together, and CheckEnd, meant for the timer, moves on to the other track.
 */
#include "services/music.h"

#include "platform/audio/audiomodule.h"
#include "platform/ui/formtimer.h"
#include "platform/files/programfolder.h"

QString MusicTrackFile(std::int16_t track)
{
    return ProgramFile(QStringLiteral("\\Sounds\\%1.mid").arg(track));
}

MusicControl::MusicControl(bool& backgroundMusic, std::int16_t& musicTrack, FormTimer& timMusic)
    : backgroundMusic_(backgroundMusic), musicTrack_(musicTrack), timMusic_(timMusic)
{
}

void MusicControl::Start()
{
    musicTrack_ = 0;
    backgroundMusic_ = true;
    timMusic_.SetEnabled(true);
    Module.MusicPlayer().SetFileName(MusicTrackFile(musicTrack_));
}

// Asks HasMusicPlayer first, because MusicPlayer() would create a player merely to stop it.
void MusicControl::Stop()
{
    // Stopping rewinds the track, as setting it again and stopping would.
    if (Module.HasMusicPlayer()) Module.MusicPlayer().Stop();
    timMusic_.SetEnabled(false);
    backgroundMusic_ = false;
}

void MusicControl::CheckEnd()
{
    // Nothing loaded reads as position 0 of length 0: that is no track that has ended.
    if (!backgroundMusic_ || !Module.HasMusicPlayer()) return;
    MidiOutput& player = Module.MusicPlayer();
    // A track has ended when its position equals its length; the loaded test keeps an empty player
    // from matching with 0 - 0.
    if (!player.IsLoaded() || player.Length() - player.Position() != 0) return;
    player.Stop();
    musicTrack_ = static_cast<std::int16_t>(musicTrack_ + 1);
    // Two tracks alternate: 0 becomes 1, and 1 becomes 2, which wraps to 0.
    if (musicTrack_ > 1) musicTrack_ = 0;
    player.SetFileName(MusicTrackFile(musicTrack_));
}

// The returned player is not needed; the call is made for its side effect of creating it.
void MusicControl::OpenEffects() { Module.EffectPlayer(); }

void MusicControl::PlayEffect(const QString& file)
{
    Module.SoundFile = file;
    Module.PlayWave(Module.SoundFile, 0);
}
