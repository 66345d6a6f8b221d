#include "platform/modules/netloader.h"

#include "platform/modules/modulelibrary.h"

namespace {

// The request object without a module: no request completes, as with no answer from the server.
class NoNetwork final : public HttpPoster {
public:
    HttpReply PostWithoutBody(const std::string&, const std::vector<std::string>&) override
    {
        HttpReply reply;
        reply.Error = "the network module is not loaded";
        return reply;
    }
    void Abort() override {}
};

}  // namespace

const NetModule* LoadNetModule() { return LoadModuleOnce<NetModule>(QStringLiteral("no score can be uploaded")); }

bool NetModuleTried() { return ModuleTried<NetModule>(); }

std::unique_ptr<HttpPoster> NewHttpPoster(const NetModule* module, HttpTimeouts timeouts)
{
    return MadeOr<NoNetwork>(module ? module->NewHttpPoster(timeouts) : nullptr);
}
