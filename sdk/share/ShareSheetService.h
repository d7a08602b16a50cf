/*
 * Defines the interface a share goes through, and the plain struct that carries its title, text
 * and files.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Platform {

struct ShareRequest {
    std::string title;
    std::string text;
    std::vector<std::filesystem::path> files;
};

// The platform's share sheet.
class ShareSheetService {
public:
    virtual ~ShareSheetService() = default;
    virtual void Share(const ShareRequest& request) = 0;
};

}  // namespace Platform
