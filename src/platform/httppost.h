#pragma once

#include <atomic>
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
// (refused, no answer in time, unknown host, abandoned) and Error says why, without the address.
struct HttpReply {
    bool Completed = false;
    long Status = 0;
    std::string Error;
};

// One request object, reused for every request of an upload so that the connection is kept.
// Only http and https are spoken; redirects are not followed; the reply's body is discarded.
// A request runs on whichever thread calls PostWithoutBody, one at a time; Abort may come from
// any thread.
class HttpRequest {
public:
    explicit HttpRequest(HttpTimeouts timeouts = {});
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // A POST with no body and the given header lines ("Name: value"); returns when the reply has
    // arrived or the request has failed or was abandoned.
    HttpReply PostWithoutBody(const std::string& url, const std::vector<std::string>& headers);

    // Abandons the object: a request in flight returns at once without completing, and so does
    // every later one. Safe from any thread while another one waits in PostWithoutBody.
    void Abort();

private:
    void* handle_ = nullptr;  // the CURL easy handle
    void* multi_ = nullptr;   // the CURLM handle that runs it: its wait can be woken by Abort
    HttpTimeouts timeouts_;
    std::atomic<bool> aborted_{false};
};
