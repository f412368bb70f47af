#pragma once
// The web client over libcurl's multi interface.
//
// Implements: GETs with a total time-out and a connect time-out, bodies discarded, redirects
// followed (up to 5), HTTP statuses of 400 and above reported as failures.
// Does not implement: uploads, headers, keeping bodies, proxies of its own (curl's environment
// variables still apply), cookies.
//
// Every call returns at once: Poll() runs curl_multi_perform without a wait, so a slow or dead
// network costs a frame nothing; name look-ups go through curl's threaded resolver.

#include "engine/platform/web_request.hpp"

namespace engine {

std::unique_ptr<WebClient> MakeCurlWebClient();

}  // namespace engine
