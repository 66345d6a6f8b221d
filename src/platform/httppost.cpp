/*
 * Sends bodiless POSTs through one libcurl easy handle that lives as long as its HttpRequest. A
 * call builds the header list, resets and configures the handle, performs the transfer and turns
 * the outcome into an HttpReply, with a failed transfer told in Error.
 */
#include "platform/httppost.h"

#include <curl/curl.h>

namespace {

// The reply's body is not needed: take it and drop it (libcurl would print it otherwise).
std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Frees the list on every way out of the request, early returns included.
struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
};

}  // namespace

HttpRequest::HttpRequest(HttpTimeouts timeouts) : handle_(curl_easy_init()), timeouts_(timeouts) {}

HttpRequest::~HttpRequest()
{
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
}

HttpReply HttpRequest::PostWithoutBody(const std::string& url, const std::vector<std::string>& headers)
{
    HttpReply reply;
    CURL* curl = static_cast<CURL*>(handle_);
    if (!curl) {
        reply.Error = "the HTTP library could not start";
        return reply;
    }
    HeaderList list;
    for (const std::string& header : headers) {
        // On failure append returns null and leaves the old list intact, so list.list still owns
        // the earlier nodes.
        curl_slist* grown = curl_slist_append(list.list, header.c_str());
        if (!grown) {
            reply.Error = "out of memory";
            return reply;
        }
        list.list = grown;
    }

    // Clears the options of the previous request but keeps live connections for reuse.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list.list);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeouts_.ConnectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeouts_.TotalMs);
    // No signals: the timeouts then also hold for the name lookup without disturbing the program.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardBody);

    const CURLcode code = curl_easy_perform(curl);
    // The handle outlives the list, so it must not keep a pointer to nodes about to be freed.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    if (code != CURLE_OK) {
        reply.Error = curl_easy_strerror(code);
        return reply;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.Status);
    // A 404 or 500 also ends here: CURLE_OK speaks for the transfer, not for the status.
    reply.Completed = true;
    return reply;
}
