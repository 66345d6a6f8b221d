#pragma once

#include <string>
#include <vector>

// The blocking HTTP request of the score upload, on libcurl. Standard C++ at its interface, so the
// upload's file code can be handed a request without knowing the library.

// How long one request may take: the connection (name lookup and TCP/TLS connect) and the whole
// request from start to the last byte of the reply.
struct HttpTimeouts {
    long ConnectMs = 3000;
    long TotalMs = 5000;
};

// Completed: a reply arrived (whatever its status). Otherwise the request could not complete
// (refused, no answer in time, unknown host) and Error says why, without the address.
struct HttpReply {
    bool Completed = false;
    long Status = 0;
    std::string Error;
};

// One request object, reused for every request of an upload so that the connection is kept.
// Only http and https are spoken; redirects are not followed; the reply's body is discarded.
class HttpRequest {
public:
    explicit HttpRequest(HttpTimeouts timeouts = {});
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // A POST with no body and the given header lines ("Name: value"); returns when the reply has
    // arrived or the request has failed.
    HttpReply PostWithoutBody(const std::string& url, const std::vector<std::string>& headers);

private:
    void* handle_ = nullptr;  // the CURL easy handle
    HttpTimeouts timeouts_;
};
