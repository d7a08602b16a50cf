#pragma once

#include <string>

namespace Platform {

// The answer to one HTTP(S) GET of a small document.
struct UrlDownload {
    std::string body;
    std::string error;  // empty on success
};

}  // namespace Platform
