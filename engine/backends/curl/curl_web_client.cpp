/*
 * Runs HTTP transfers on one curl multi handle without blocking the caller. Start sets up an easy
 * handle and files it in open_ beside its request; each Poll moves the open transfers on, then
 * settles the finished ones with Finish or Fail and drops them. Progress and body bytes reach the
 * request from curl's callbacks, which run inside Poll, so nothing advances between polls.
 */
#include "engine/backends/curl/curl_web_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {

namespace {

// curl wants its global set-up before the first handle and only once per process.
void GlobalInitOnce() {
    // The static's initialiser runs on the first call only; later clients reuse its result.
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ok) Log::Error("Web requests: curl could not start");
}

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// curl takes a return value other than the byte count it passed as a write error and ends the
// transfer.
size_t Keep(char* data, size_t size, size_t count, void* request) {
    static_cast<WebRequest*>(request)->AppendBody(data, size * count);
    return size * count;
}

// The total is 0 while the size is unknown, so no fraction is set then. A non-zero return would
// abort the transfer.
int Progress(void* request, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    if (total > 0)
        static_cast<WebRequest*>(request)->SetProgress(static_cast<float>(now) /
                                                       static_cast<float>(total));
    return 0;
}

class CurlWebClient final : public WebClient {
public:
    CurlWebClient() {
        GlobalInitOnce();
        multi_ = curl_multi_init();
    }
    // Transfers still open are dropped without Finish or Fail. Each easy handle leaves the multi
    // handle before either is freed.
    ~CurlWebClient() override {
        for (Transfer& t : open_) {
            curl_multi_remove_handle(multi_, t.easy);
            curl_easy_cleanup(t.easy);
        }
        if (multi_) curl_multi_cleanup(multi_);
    }

    void Start(const WebRequestPtr& request, float timeoutSeconds) override {
        if (!multi_) {
            request->Fail("web requests are not available");
            return;
        }
        CURL* easy = curl_easy_init();
        if (!easy) {
            request->Fail("could not create a transfer");
            return;
        }
        // To curl a time-out of 0 means no limit of ours, so the floor is 1 ms: 0.0004 s truncates
        // to 0 and becomes 1.
        const long timeoutMs = std::max(1L, static_cast<long>(timeoutSeconds * 1000.f));
        curl_easy_setopt(easy, CURLOPT_URL, request->url().c_str());
        if (request->keepBody) {
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Keep);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, Progress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, request.get());
            // curl calls the progress function only with this switched off.
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        } else {
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
        }
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Signals would interrupt the game's own thread on a time-out.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR,
                         request->allowFiles ? "http,https,file" : "http,https");
        // A redirect can't lead to a file, even for a request that allows files.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            request->Fail("could not start the transfer");
            return;
        }
        // curl holds only a raw pointer to the request; this entry keeps it until the handle is
        // cleaned up.
        open_.push_back({easy, request});
    }

    void Poll() override {
        if (!multi_ || open_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(open_.begin(), open_.end(),
                                   [&](const Transfer& t) { return t.easy == msg->easy_handle; });
            if (it == open_.end()) continue;
            long code = 0;
            curl_easy_getinfo(it->easy, CURLINFO_RESPONSE_CODE, &code);
            // A transfer error comes before the status: a 404 that arrived whole is CURLE_OK and
            // fails on its code.
            if (msg->data.result != CURLE_OK)
                it->request->Fail(curl_easy_strerror(msg->data.result), code);
            else if (code >= 400)
                it->request->Fail("HTTP " + std::to_string(code), code);
            else
                it->request->Finish(code);
            // Removing the handle invalidates msg, so its result is read before this.
            curl_multi_remove_handle(multi_, it->easy);
            curl_easy_cleanup(it->easy);
            open_.erase(it);
        }
    }

    int OpenCount() const override { return static_cast<int>(open_.size()); }

private:
    struct Transfer {
        CURL* easy;
        WebRequestPtr request;
    };
    CURLM* multi_ = nullptr;
    std::vector<Transfer> open_;
};

}  // namespace

std::unique_ptr<WebClient> MakeCurlWebClient() {
    return std::make_unique<CurlWebClient>();
}

}  // namespace engine
