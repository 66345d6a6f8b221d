#include "base/units.h"
#include "render/board.h"
#include <QImage>
#include <QWidget>
