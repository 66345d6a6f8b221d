#include "platform/net/httppost.h"

#include <curl/curl.h>

namespace {

// The reply's body is not needed: take it and drop it (libcurl would print it otherwise).
std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// libcurl asks this between its steps: non-zero ends the transfer once the object is abandoned.
int StopWhenAborted(void* aborted, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(aborted)->load() ? 1 : 0;
}

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
};

// Runs one transfer on the multi handle. Each wait sleeps until the connection has news, one of
// the request's timeouts falls due or Abort wakes it; an abort is seen before every step.
CURLcode Perform(CURLM* multi, CURL* curl, const std::atomic<bool>& aborted)
{
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    bool done = false;
    while (!done && !aborted.load()) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
                result = message->data.result;
                done = true;
            }
        if (done || running == 0) break;
        if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    // A transfer taken off half way closes its connection; a finished one stays for the next request.
    curl_multi_remove_handle(multi, curl);
    return result;
}

}  // namespace

HttpRequest::HttpRequest(HttpTimeouts timeouts)
    : handle_(curl_easy_init()), multi_(curl_multi_init()), timeouts_(timeouts)
{
}

HttpRequest::~HttpRequest()
{
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpRequest::Abort()
{
    aborted_ = true;
    // Wakes the wait of a request in flight, or the next one when none is waiting now.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

HttpReply HttpRequest::PostWithoutBody(const std::string& url, const std::vector<std::string>& headers)
{
    HttpReply reply;
    CURL* curl = static_cast<CURL*>(handle_);
    CURLM* multi = static_cast<CURLM*>(multi_);
    if (!curl || !multi) {
        reply.Error = "the HTTP library could not start";
        return reply;
    }
    if (aborted_) {
        reply.Error = curl_easy_strerror(CURLE_ABORTED_BY_CALLBACK);
        return reply;
    }
    HeaderList list;
    for (const std::string& header : headers) {
        curl_slist* grown = curl_slist_append(list.list, header.c_str());
        if (!grown) {
            reply.Error = "out of memory";
            return reply;
        }
        list.list = grown;
    }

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
    // An abandoned request does not wait for a name lookup still running on libcurl's own thread.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardBody);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &StopWhenAborted);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &aborted_);

    const CURLcode code = Perform(multi, curl, aborted_);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    if (code != CURLE_OK) {
        reply.Error = curl_easy_strerror(code);
        return reply;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.Status);
    reply.Completed = true;
    return reply;
}
