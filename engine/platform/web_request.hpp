#pragma once
// Web requests that never block the frame: a request is started, and the runtime's web system
// moves every open transfer on a little once per frame (after input) until it finishes, fails or
// runs out of time. Game code only looks at the request's state.
//
//   auto probe = engine::web::Get(url, 4.f);
//   co_await engine::Until{[probe] { return probe->IsDone(); }};
//   if (probe->HasError()) ...
//
// The transfers themselves live in the backend (engine/backends/curl); no other code sees it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"

namespace engine {

class WebRequest {
public:
    enum class Status { Running, Succeeded, Failed };

    const std::string& url() const { return url_; }
    Status status() const { return status_; }
    bool IsDone() const { return status_ != Status::Running; }
    bool HasError() const { return status_ == Status::Failed; }
    // What went wrong (the transport's words, or the HTTP status), empty on success.
    const std::string& error() const { return error_; }
    long responseCode() const { return responseCode_; }
    // Share of the body received so far (0 until the size is known, 1 once it has all arrived).
    float progress() const { return progress_; }
    // The body, for requests made to keep it (web::Download).
    const std::vector<uint8_t>& body() const { return body_; }

    // Set before the start: keep the body rather than throwing it away; also allow file://.
    bool keepBody = false;
    bool allowFiles = false;

    // For the backend.
    void AppendBody(const char* data, size_t size) { body_.insert(body_.end(), data, data + size); }
    void SetProgress(float p) { progress_ = p; }
    explicit WebRequest(std::string url) : url_(std::move(url)) {}
    void Finish(long responseCode) {
        responseCode_ = responseCode;
        progress_ = 1.f;
        status_ = Status::Succeeded;
    }
    void Fail(std::string error, long responseCode = 0) {
        error_ = std::move(error);
        responseCode_ = responseCode;
        status_ = Status::Failed;
    }

private:
    std::string url_;
    Status status_ = Status::Running;
    std::string error_;
    long responseCode_ = 0;
    float progress_ = 0.f;
    std::vector<uint8_t> body_;
};
using WebRequestPtr = std::shared_ptr<WebRequest>;

// The transport: starts transfers and moves them on without waiting.
class WebClient {
public:
    virtual ~WebClient() = default;
    // Starts a GET whose body is thrown away (probes only want to know it arrived).
    virtual void Start(const WebRequestPtr& request, float timeoutSeconds) = 0;
    // Moves every open transfer on; finished ones get their status. Never waits.
    virtual void Poll() = 0;
    virtual int OpenCount() const = 0;
};

// The libcurl multi client (engine/backends/curl).
std::unique_ptr<WebClient> MakeCurlWebClient();

// Polls the runtime's web client once per frame; added on first use.
class WebSystem : public FrameSystem {
public:
    explicit WebSystem(std::unique_ptr<WebClient> client) : client_(std::move(client)) {}
    void AfterInput() override;
    WebClient& client() { return *client_; }
    // Tests put in a client of their own.
    void SetClient(std::unique_ptr<WebClient> client) { client_ = std::move(client); }

private:
    std::unique_ptr<WebClient> client_;
};

namespace web {
WebSystem& System();
// Starts a GET of `url` that gives up after `timeoutSeconds`. Only http and https addresses
// are sent; anything else fails at once without touching the network.
WebRequestPtr Get(const std::string& url, float timeoutSeconds);
// Like Get, but the body is kept (WebRequest::body) and local file:// addresses are read too.
WebRequestPtr Download(const std::string& url, float timeoutSeconds);
}  // namespace web

}  // namespace engine
