#include "render/board.h"
