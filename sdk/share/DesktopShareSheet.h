#pragma once

#include <filesystem>

#include "sdk/analytics/JsonLinesFile.h"
#include "sdk/share/ShareSheetService.h"

namespace Platform {

// The desktop has no share sheet: each share is logged and kept as one line of shares.jsonl in the
// data folder, where a developer can see what a phone would have shared.
class DesktopShareSheet final : public ShareSheetService {
public:
    static constexpr const char* fileName = "shares.jsonl";

    explicit DesktopShareSheet(const std::filesystem::path& dataFolder)
        : file_(dataFolder / fileName, "share") {}

    void Share(const ShareRequest& request) override;

private:
    JsonLinesFile file_;
};

}  // namespace Platform
