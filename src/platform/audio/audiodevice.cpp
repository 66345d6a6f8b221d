#include "platform/audio/audiodevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

// How many AudioDevice objects hold the device open. SDL's audio is process-wide, and the mixer
// would reopen itself (dropping every loaded sound) if a second open asked for another layout.
int& OpenCount()
{
    static int count = 0;
    return count;
}

bool OpenMixer()
{
    // SDL would otherwise take SIGTERM and SIGINT for its own event queue, which this program never
    // reads, so that the window system's or a user's request to end the program went unheard.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (Mix_OpenAudio(AudioDevice::Frequency, AUDIO_S16SYS, AudioDevice::Channels, 1024) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // No usable sound device: the dummy driver consumes the sound in real time.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(AudioDevice::Frequency, AUDIO_S16SYS, AudioDevice::Channels, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

void CloseMixer()
{
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace

AudioDevice::AudioDevice()
{
    if (OpenCount() == 0 && !OpenMixer()) return;
    ++OpenCount();
    open_ = true;
}

AudioDevice::~AudioDevice()
{
    if (!open_) return;
    if (--OpenCount() == 0) CloseMixer();
}

QString AudioDevice::DriverName()
{
    if (OpenCount() == 0) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? QString::fromUtf8(name) : QString();
}
