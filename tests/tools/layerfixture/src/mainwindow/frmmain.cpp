#include "render/board.h"
#include "game/cell.h"
#include "platform/files/profile.h"
#include <QString>
#include <curl/curl.h>
#include <QProcess>
