#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "sdk/backend/UrlDownload.h"

namespace Platform {

// The web build's downloads, through the browser's fetch (so the page's origin rules apply): nothing
// waits, and the answer reaches the game through the main-thread queue.
class WebDownload {
public:
    using Done = std::function<void(UrlDownload)>;

    // `url` is vetted first (InputGates::IsOpenableUrl); a body past `maxBytes` is an error.
    static void Get(const std::string& url, std::size_t maxBytes, Done onDone);
    // A POST (with `body`) or GET with extra headers ("Name: value"). An error status is an answer,
    // not an error: its status and body come back.
    static void Send(bool post, const std::string& url, const std::vector<std::string>& headers,
                     const std::string& body, std::size_t maxBytes, Done onDone);
};

}  // namespace Platform
