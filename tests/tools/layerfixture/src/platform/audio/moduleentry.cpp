#include "platform/audio/waveplayer.h"
#include "platform/audio/loader.h"
