#pragma once

#include <string>

namespace Platform {

// The answer to one HTTP(S) request for a small document.
struct UrlDownload {
    std::string body;
    std::string error;  // empty on success
    long status = 0;    // the HTTP status, once an answer came
};

}  // namespace Platform
