#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "sdk/backend/UrlDownload.h"

namespace Platform {

// The desktop's downloads, over libcurl: blocking, so callers run it on a worker thread. The URL is
// vetted first (InputGates::IsOpenableUrl); redirects stay on http and https.
class CurlDownload {
public:
    // Stops early, with an error, once `cancelled` turns true or the body passes `maxBytes`.
    [[nodiscard]] static UrlDownload Get(const std::string& url, std::size_t maxBytes,
                                         const std::shared_ptr<std::atomic<bool>>& cancelled);
    // A POST (with `body`) or GET (when `post` is false) with extra headers ("Name: value"), no
    // redirects followed. An error status is an answer, not an error: its status and body come back.
    [[nodiscard]] static UrlDownload Send(bool post, const std::string& url,
                                          const std::vector<std::string>& headers, const std::string& body,
                                          std::size_t maxBytes,
                                          const std::shared_ptr<std::atomic<bool>>& cancelled);
};

}  // namespace Platform
