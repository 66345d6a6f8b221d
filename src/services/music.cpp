#include "services/music.h"

#include "platform/audiomodule.h"
#include "platform/formtimer.h"
#include "platform/programfolder.h"
#include "services/modulemusic.h"

QString MusicTrackFile(std::int16_t track)
{
    return ProgramFile(QStringLiteral("\\Sounds\\%1.mid").arg(track));
}

void StartMusic(const MusicControl& music)
{
    music.MusicTrack = 0;
    music.BackgroundMusic = true;
    music.timMusic.SetEnabled(true);
    music.Module.MusicPlayer().SetFileName(MusicTrackFile(music.MusicTrack));
}

void StopMusic(const MusicControl& music)
{
    // Stopping rewinds the track, as setting it again and stopping would.
    if (music.Module.HasMusicPlayer()) music.Module.MusicPlayer().Stop();
    music.timMusic.SetEnabled(false);
    music.BackgroundMusic = false;
}

void CheckMusicEnd(const MusicControl& music)
{
    // Nothing loaded reads as position 0 of length 0: that is no track that has ended.
    if (!music.BackgroundMusic || !music.Module.HasMusicPlayer()) return;
    MidiOutput& player = music.Module.MusicPlayer();
    if (!player.IsLoaded() || player.Length() - player.Position() != 0) return;
    player.Stop();
    music.MusicTrack = static_cast<std::int16_t>(music.MusicTrack + 1);
    if (music.MusicTrack > 1) music.MusicTrack = 0;
    player.SetFileName(MusicTrackFile(music.MusicTrack));
}
