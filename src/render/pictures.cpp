#include "render/pictures.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void RegisterPictures()
{
    Q_INIT_RESOURCE(pictures);
}

void InitPictures()
{
    RegisterPictures();
}
