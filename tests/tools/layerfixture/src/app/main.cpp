#include "render/board.h"
#include <QApplication>
