#include "platform/ui/surface.h"
