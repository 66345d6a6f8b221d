#include "render/board.h"
#include "game/cell.h"
#include "platform/ui/surface.h"
#include <QPainter>
#include <QImage>
#include "app/main.h"
#include "platform/net/httppost.h"
#include "platform/audio/waveplayer.h"
