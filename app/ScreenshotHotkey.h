#pragma once

#include <ctime>
#include <filesystem>

#include "engine/core/RuntimeModule.h"

namespace App {

// F12 keeps the frame as a PNG in the data folder's screenshots/ folder, named after the local
// time; the render module writes it at the end of the frame and logs the file.
class ScreenshotHotkey final : public Engine::RuntimeModule {
public:
    // Runs after the input module, so the frame's key presses are known.
    void OnFrameBegin() override;

    // screenshots/spiralrun-YYYYMMDD-HHMMSS.png under `folder`, with "-2", "-3", ... when a shot of
    // that second is already there.
    [[nodiscard]] static std::filesystem::path NextFile(const std::filesystem::path& folder, std::time_t now);
};

}  // namespace App
