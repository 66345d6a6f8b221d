// The audio module's one exported entry: the players of SDL2_mixer and FluidSynth behind the
// interface the game loads at its first effect or track.

#include "platform/audio/audiomodule.h"
#include "platform/audio/midiplayer.h"
#include "platform/audio/waveplayer.h"

#include <QtGlobal>

namespace {

WaveOutput* NewWavePlayer() { return new WavePlayer; }
MidiOutput* NewMidiPlayer() { return new MidiPlayer; }

constexpr AudioModule Module{AudioModule::InterfaceVersion, &NewWavePlayer, &NewMidiPlayer};

}  // namespace

extern "C" Q_DECL_EXPORT const AudioModule* vantorix_audio_module() { return &Module; }
