#include "sdk/share/DesktopShareSheet.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/system/Clipboard.h"
#include "sdk/localization/Localization.h"
#include "sdk/share/SharePictureName.h"
#include "sdk/share/SharePopup.h"

namespace Platform {

namespace {

std::string Translated(const std::string& term, const std::string& path = {}) {
    return Localization::GetTranslation(term, {{"PATH", path}});
}

}  // namespace

void DesktopShareSheet::Share(const ShareRequest& request) {
    const std::optional<std::filesystem::path> picture =
        request.files.empty() ? std::nullopt : std::optional(request.files.front());
    // Braced initialisers are evaluated left to right, so the picture is handled first and its
    // line always stands above the text's.
    lastLines_ = {KeepPicture(picture), CopyText(request.text)};
    SharePopup::Open(lastLines_);
}

// "spiralrun-20240310-142233.png", then "-2", "-3"... for shares within one second.
std::filesystem::path DesktopShareSheet::FreeName(const std::filesystem::path& folder) const {
    const std::string base = SharePictureName::Now();
    std::filesystem::path candidate = folder / (base + ".png");
    for (int n = 2; std::filesystem::exists(candidate); ++n)
        candidate = folder / (base + "-" + std::to_string(n) + ".png");
    return candidate;
}

// The share carries no picture when the game could not make one; the game has said why.
std::string DesktopShareSheet::KeepPicture(const std::optional<std::filesystem::path>& picture) {
    const std::filesystem::path folder = dataFolder_ / folderName;
    if (!picture) return Translated("Share/PictureNotKept", folder.string());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::path kept;
    std::string problem;
    if (!error) {
        kept = FreeName(folder);
        std::filesystem::copy_file(*picture, kept, error);
    }
    if (error) {
        problem = error.message();
    } else if (std::string damage = Engine::Texture2D::CheckPngFile(kept); !damage.empty()) {
        // A picture the disk did not take whole, or an empty one left by an earlier failure.
        problem = "the copy " + damage;
    }
    if (!problem.empty()) {
        // A partial copy (a full disk) must not pass for a kept picture.
        std::error_code ignored;
        if (!kept.empty()) std::filesystem::remove(kept, ignored);
        Engine::Log::Error("share: cannot keep the picture in " + folder.string() + ": " + problem);
        return Translated("Share/PictureNotKept", folder.string());
    }
    Engine::Log::Info("share: picture kept as " + kept.string());
    return Translated("Share/PictureKept", kept.string());
}

std::string DesktopShareSheet::CopyText(const std::string& text) {
    // A value in the result means failure and carries the message for the log.
    if (auto error = Engine::Clipboard::SetText(text)) {
        Engine::Log::Warning("share: the text could not go on the clipboard: " + *error);
        return Translated("Share/TextNotCopied");
    }
    return Translated("Share/TextCopied");
}

}  // namespace Platform
