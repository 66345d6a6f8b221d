#pragma once

// The network module's interface: the HTTP request of the score upload. The module (libcurl,
// built beside the executable) implements it; the game loads the module at its first upload, so
// a game that never uploads never maps libcurl and the libraries it brings. Both sides include
// this header and are built together. Standard C++, as the upload's file code sees it.

#include <cstdint>
#include <string>
#include <vector>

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

// One request object, reused for every request of an upload. A request runs on whichever thread
// calls PostWithoutBody, one at a time; Abort may come from any thread.
class HttpPoster {
public:
    virtual ~HttpPoster() = default;
    // A POST with no body and the given header lines ("Name: value"); returns when the reply has
    // arrived or the request has failed or was abandoned.
    virtual HttpReply PostWithoutBody(const std::string& url, const std::vector<std::string>& headers) = 0;
    // Abandons the object: a request in flight returns at once without completing, and so does
    // every later one.
    virtual void Abort() = 0;
};

// What the module's one entry returns; Version comes first in every version of the table.
struct NetModule {
    static constexpr std::uint32_t InterfaceVersion = 1;
    static constexpr char FileName[] = "vantorix-net.so";
    static constexpr char EntryName[] = "vantorix_net_module";

    std::uint32_t Version;
    // A new request object with the given timeouts, which the caller owns.
    HttpPoster* (*NewHttpPoster)(HttpTimeouts timeouts);
};
