#pragma once

// The game's side of the network module: loaded from the module folder at the first upload, once
// for the process. Without it no request completes, so an upload leaves its entries unsent, as
// when the score server gives no answer.

#include "platform/net/netmodule.h"

#include <memory>

// The network module, loaded at the first call; nothing when it cannot be loaded, which the first
// call tells in one line on stderr.
const NetModule* LoadNetModule();
// Whether LoadNetModule has been called in this process.
bool NetModuleTried();

// A new request object of `module`; without one, an object whose every request fails at once.
std::unique_ptr<HttpPoster> NewHttpPoster(const NetModule* module, HttpTimeouts timeouts);
