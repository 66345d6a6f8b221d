#include "platform/net/httppost.h"
#include <curl/curl.h>
