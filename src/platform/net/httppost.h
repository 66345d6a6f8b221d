#pragma once

#include "platform/net/netmodule.h"

#include <atomic>
#include <string>
#include <vector>

// The blocking HTTP request of the score upload, on libcurl: the network module's request object.
// Standard C++ at its interface, so the upload's file code can be handed a request without
// knowing the library.

// One request object, reused for every request of an upload so that the connection is kept.
// Only http and https are spoken; redirects are not followed; the reply's body is discarded.
// A request runs on whichever thread calls PostWithoutBody, one at a time; Abort may come from
// any thread.
class HttpRequest final : public HttpPoster {
public:
    explicit HttpRequest(HttpTimeouts timeouts = {});
    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // A POST with no body and the given header lines ("Name: value"); returns when the reply has
    // arrived or the request has failed or was abandoned.
    HttpReply PostWithoutBody(const std::string& url, const std::vector<std::string>& headers) override;

    // Abandons the object: a request in flight returns at once without completing, and so does
    // every later one. Safe from any thread while another one waits in PostWithoutBody.
    void Abort() override;

private:
    void* handle_ = nullptr;  // the CURL easy handle
    void* multi_ = nullptr;   // the CURLM handle that runs it: its wait can be woken by Abort
    HttpTimeouts timeouts_;
    std::atomic<bool> aborted_{false};
};
