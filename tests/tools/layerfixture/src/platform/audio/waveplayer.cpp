#include "platform/audio/waveplayer.h"
#include <SDL.h>
#include <fluidsynth.h>
