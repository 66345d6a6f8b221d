#include "platform/files/profile.h"
