#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests, on its own thread and an ephemeral port. It
// records each request's method, path, query, headers and body, and either answers every request
// with a set status or (silent) accepts and reads the request but never answers. An answering
// server can be made slow (each answer after a delay) or answer only its first requests.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <cstdlib>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A proxy from the environment would stand between a request and the local server.
inline void UnsetProxyEnvironment()
{
    // Environment names are case-sensitive, so both spellings go. This changes the whole process
    // and should happen before other threads read the environment.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
}

// Headers keep their order, spelling and duplicates as received.
struct RecordedRequest {
    std::string Method;
    std::string Path;
    std::string Query;  // after the "?", without it
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    // Tells "/a?" from "/a", as Query is empty for both.
    bool HasQuery = false;

    // The value of a header (name matched without regard to case); empty when absent.
    std::string Header(const std::string& name) const
    {
        // The first match wins when a header is repeated.
        for (const auto& [key, value] : Headers)
            if (SameNoCase(key, name)) return value;
        return {};
    }
    // Tells an absent header from an empty one, which Header() cannot, and reveals duplicates.
    int HeaderCount(const std::string& name) const
    {
        return static_cast<int>(std::count_if(Headers.begin(), Headers.end(),
                                              [&](const auto& h) { return SameNoCase(h.first, name); }));
    }
    static bool SameNoCase(const std::string& a, const std::string& b)
    {
        // The size check keeps std::equal from running past the end of b. The casts are needed
        // because std::tolower is undefined for negative char values.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }
};

class HttpTestServer {
public:
    enum class Mode { Answer, Silent };

    explicit HttpTestServer(Mode mode = Mode::Answer, int status = 200) : mode_(mode), status_(status)
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Port 0 lets the system choose a free port; getsockname below reads back which one.
        sockaddr_in address = Loopback(0);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listen_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
        // Started last, since Run() uses the listening socket and the pipe at once. The socket
        // already listens, so a client may connect as soon as the constructor returns.
        thread_ = std::thread([this] { Run(); });
    }

    ~HttpTestServer()
    {
        // The flag is set before the byte is written, so the woken thread sees it. Nobody reads
        // the byte, so the pipe stays readable and each later wait ends too, in Serve() and then
        // in Run(). The descriptors are closed only after the join because the thread still uses
        // them.
        stop_ = true;
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
        thread_.join();
        ::close(listen_);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }

    // The thread holds this pointer and the object owns its descriptors, so a copy would not work.
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    std::uint16_t Port() const { return port_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void SetStatus(int status) { status_ = status; }
    // Each answer from now on goes out this long after its request has been read.
    void SetReplyDelay(int milliseconds) { delayMs_ = milliseconds; }
    // Only the first count requests are answered; later ones are read and held, never answered.
    void SetAnswerLimit(int count) { answerLimit_ = count; }
    // The answers sent so far.
    int Answered() const { return answered_; }
    // A "Location" header for every reply from now on, as a redirecting server sends it.
    void SetLocation(const std::string& location)
    {
        std::lock_guard lock(mutex_);
        location_ = location;
    }

    // Returns a copy, so the caller can inspect it while the server thread goes on adding
    // requests.
    std::vector<RecordedRequest> Requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // A port on 127.0.0.1 where nothing listens: a connection to it is refused at once.
    static std::uint16_t RefusedPort()
    {
        // The socket is bound only to obtain a free port number; it never listens and is closed
        // before returning.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

private:
    static sockaddr_in Loopback(std::uint16_t port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    // Waits until fd is readable or the server stops; false when it stops.
    bool WaitReadable(int fd)
    {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        while (!stop_) {
            // An interrupted poll comes back here and the stop flag is tested again.
            if (::poll(fds, 2, -1) < 0) continue;
            // The pipe is looked at first, so stopping wins over data that is still waiting.
            if (fds[1].revents) return false;
            // A hang-up or error also counts as readable; the recv that follows then reports it.
            if (fds[0].revents) return true;
        }
        return false;
    }

    void Run()
    {
        std::vector<int> held;  // the silent server's connections, kept open until it stops
        while (WaitReadable(listen_)) {
            const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            // An answered client occupies the thread until it disconnects, and others wait in the
            // listen queue. A silent one is set aside after its first request; closing it would
            // show the client an ended connection instead of a missing answer.
            if (Serve(client)) ::close(client);
            else held.push_back(client);
        }
        for (const int fd : held) ::close(fd);
    }

    // Reads requests from one connection until it closes; true when the connection can be closed.
    bool Serve(int client)
    {
        std::string data;
        for (;;) {
            std::size_t headEnd;
            while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
                if (!Receive(client, data)) return true;
            }
            RecordedRequest request = ParseHead(data.substr(0, headEnd));
            std::size_t bodyLength = 0;
            const std::string length = request.Header("Content-Length");
            if (!length.empty()) bodyLength = std::stoul(length);
            data.erase(0, headEnd + 4);
            while (data.size() < bodyLength)
                if (!Receive(client, data)) return true;
            request.Body = data.substr(0, bodyLength);
            data.erase(0, bodyLength);
            std::string location;
            std::size_t received = 0;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
                received = requests_.size();
                location = location_;
            }
            const int limit = answerLimit_;
            if (mode_ == Mode::Silent || (limit >= 0 && received > static_cast<std::size_t>(limit))) return false;
            if (!Pause()) return true;
            std::string reply = "HTTP/1.1 " + std::to_string(status_.load()) + " Test\r\n";
            if (!location.empty()) reply += "Location: " + location + "\r\n";
            reply += "Content-Type: text/plain\r\nContent-Length: 2\r\n\r\nok";
            // Counted before it goes out: a client that has read its answer finds it counted.
            ++answered_;
            if (::send(client, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) {
                --answered_;
                return true;
            }
        }
    }

    // Waits out the reply delay; false when the server stops meanwhile.
    bool Pause()
    {
        const int delay = delayMs_;
        if (delay <= 0) return true;
        pollfd wake{wake_[0], POLLIN, 0};
        int ready = 0;
        while ((ready = ::poll(&wake, 1, delay)) < 0 && errno == EINTR) {}
        return ready == 0;
    }

    bool Receive(int client, std::string& data)
    {
        // False means the server is stopping, the client has closed or the read failed; Serve()
        // gives up the connection in each case, dropping a partly read request.
        if (!WaitReadable(client)) return false;
        char buffer[4096];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    static RecordedRequest ParseHead(const std::string& head)
    {
        RecordedRequest request;
        std::size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const std::size_t space1 = first.find(' ');
        const std::size_t space2 = first.find(' ', space1 + 1);
        // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is "/a?b=1", the
        // path "/a" and the query "b=1".
        request.Method = first.substr(0, space1);
        const std::string target = first.substr(space1 + 1, space2 - space1 - 1);
        const std::size_t question = target.find('?');
        request.Path = target.substr(0, question);
        if (question != std::string::npos) {
            request.HasQuery = true;
            request.Query = target.substr(question + 1);
        }
        // The head comes without its closing blank line, so the last header has no line end and
        // lineEnd becomes npos there, which ends the loop.
        while (lineEnd != std::string::npos) {
            const std::size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string value = line.substr(colon + 1);
            // Removes leading spaces only; a value of nothing but spaces becomes empty.
            value.erase(0, value.find_first_not_of(' '));
            request.Headers.emplace_back(line.substr(0, colon), value);
        }
        return request;
    }

    Mode mode_;
    std::atomic<int> status_;
    std::atomic<int> delayMs_{0};
    std::atomic<int> answerLimit_{-1};
    std::atomic<int> answered_{0};
    std::atomic<bool> stop_{false};
    int listen_ = -1;
    // Read end first, write end second; only the destructor writes to it.
    int wake_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::thread thread_;
    // Guards requests_ and location_; mutable so that the const Requests() can lock it.
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
    std::string location_;
};
