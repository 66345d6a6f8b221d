#pragma once

// The game's side of the audio module: loaded from the module folder at the first effect or the
// first track, once for the process. Without it the game plays on in silence, as with no sound
// device: the players then made play nothing and report nothing further.

#include "platform/audio/audiomodule.h"

#include <memory>

// The audio module, loaded at the first call; nothing when it cannot be loaded, which the first
// call tells in one line on stderr.
const AudioModule* LoadAudioModule();
// Whether LoadAudioModule has been called in this process.
bool AudioModuleTried();

// A new player of `module`, or a silent one when there is none.
std::unique_ptr<WaveOutput> NewWaveOutput(const AudioModule* module);
std::unique_ptr<MidiOutput> NewMidiOutput(const AudioModule* module);
