/*
 * Creates requests, starts them on the runtime's web client and polls that client each frame while
 * transfers are open.
 */
#include "engine/platform/web_request.hpp"

#include "engine/platform/open_url.hpp"

namespace engine {

void WebSystem::AfterInput() {
    if (client_ && client_->OpenCount() > 0) client_->Poll();
}

namespace web {

WebSystem& System() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.GetSystem<WebSystem>()) return *s;
    // Later calls on the same runtime find this system, so its transfers share one client.
    return rt.AddSystem<WebSystem>(MakeCurlWebClient());
}

WebRequestPtr Get(const std::string& url, float timeoutSeconds) {
    auto request = std::make_shared<WebRequest>(url);
    if (!IsWebAddress(url)) {
        // The caller still gets a request, already done, and checks it like any other.
        request->Fail("not an http(s) address");
        return request;
    }
    System().client().Start(request, timeoutSeconds);
    return request;
}

WebRequestPtr Download(const std::string& url, float timeoutSeconds) {
    auto request = std::make_shared<WebRequest>(url);
    request->keepBody = true;
    request->allowFiles = true;
    // Finding the prefix at position 0 means the address starts with it.
    if (!IsWebAddress(url) && url.rfind("file://", 0) != 0) {
        request->Fail("not an http(s) or file address");
        return request;
    }
    System().client().Start(request, timeoutSeconds);
    return request;
}

}  // namespace web

}  // namespace engine
