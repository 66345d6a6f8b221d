#pragma once
#include <vector>
#include <QString>
#include "render/board.h"
#include <render/board.h>
#include <sys/stat.h>
