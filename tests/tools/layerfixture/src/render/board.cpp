#include "render/board.h"
#include "game/cell.h"
#include "platform/surface.h"
#include <QPainter>
#include <QImage>
#include "app/main.h"
