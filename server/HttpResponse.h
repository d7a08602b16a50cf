#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Server {

// One answer: a status, a JSON (or other) body and any extra headers.
struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace Server
