#include "platform/audio/loader.h"
