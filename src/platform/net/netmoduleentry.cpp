// The network module's one exported entry: libcurl's request object behind the interface the
// game loads at its first upload.

#include "platform/net/httppost.h"
#include "platform/net/netmodule.h"

namespace {

HttpPoster* NewHttpRequest(HttpTimeouts timeouts) { return new HttpRequest(timeouts); }

constexpr NetModule Module{NetModule::InterfaceVersion, &NewHttpRequest};

}  // namespace

extern "C" __attribute__((visibility("default"))) const NetModule* vantorix_net_module() { return &Module; }
