/*
 * Loads the network module once per process and makes request objects from it, or one whose
 * requests all fail when it has none to give. The load's result is kept, null included, and
 * NewHttpPoster takes it unchecked.
 */
#include "platform/modules/netloader.h"

#include "platform/modules/modulelibrary.h"
#include "platform/files/programfolder.h"

namespace {

// The request object without a module: no request completes, as with no answer from the server.
class NoNetwork final : public HttpPoster {
public:
    HttpReply PostWithoutBody(const std::string&, const std::vector<std::string>&) override
    {
        // Completed stays false and Status 0 by HttpReply's defaults.
        HttpReply reply;
        reply.Error = "the network module is not loaded";
        return reply;
    }
    // Nothing to wake: PostWithoutBody returns without waiting.
    void Abort() override {}
};

bool& Tried()
{
    static bool tried = false;
    return tried;
}

}  // namespace

const NetModule* LoadNetModule()
{
    static const NetModule* const module = [] {
        Tried() = true;
        const QString path = ModuleFile(QString::fromLatin1(NetModule::FileName));
        QString fault;
        const NetModule* opened = OpenModule<NetModule>(path, fault);
        if (!opened) TellModuleFault(path, fault, QStringLiteral("no score can be uploaded"));
        return opened;
    }();
    return module;
}

bool NetModuleTried() { return Tried(); }

std::unique_ptr<HttpPoster> NewHttpPoster(const NetModule* module, HttpTimeouts timeouts)
{
    // The module hands over a raw pointer that the caller must own, hence the unique_ptr below.
    HttpPoster* request = module ? module->NewHttpPoster(timeouts) : nullptr;
    if (!request) return std::make_unique<NoNetwork>();
    return std::unique_ptr<HttpPoster>(request);
}
