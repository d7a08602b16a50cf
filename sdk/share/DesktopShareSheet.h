#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sdk/share/ShareSheetService.h"

namespace Platform {

// The desktop's share sheet: the picture is kept as a PNG under shares/ in the data folder, named by
// the moment of the share, the text goes on the clipboard, and a popup in the player's language says
// both. A picture that cannot be kept is one line in the popup and one in the log.
class DesktopShareSheet final : public ShareSheetService {
public:
    static constexpr const char* folderName = "shares";

    explicit DesktopShareSheet(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

    void Share(const ShareRequest& request) override;
    // What the last share said to the player, a line each.
    [[nodiscard]] const std::vector<std::string>& LastLines() const { return lastLines_; }

private:
    [[nodiscard]] std::string KeepPicture(const std::optional<std::filesystem::path>& picture);
    [[nodiscard]] std::string CopyText(const std::string& text);
    [[nodiscard]] std::filesystem::path FreeName(const std::filesystem::path& folder) const;

    std::filesystem::path dataFolder_;
    std::vector<std::string> lastLines_;
};

}  // namespace Platform
