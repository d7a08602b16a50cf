#pragma once

#include <map>
#include <string>

namespace Server {

// One request as the API sees it, whatever carried it.
struct HttpRequest {
    std::string method;
    std::string target;                          // path and query, as sent
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string address;  // the peer's IP address

    [[nodiscard]] std::string Header(const std::string& lowerName) const {
        const auto found = headers.find(lowerName);
        return found == headers.end() ? std::string() : found->second;
    }
};

}  // namespace Server
