/*
 * Watches for F12 at the start of each frame, makes the screenshots folder if needed, picks an
 * unused file name and hands the path to ScreenCapture. When the folder cannot be made or the name
 * is refused, a warning is logged and the shot is dropped while the game goes on.
 */
#include "app/ScreenshotHotkey.h"

#include <array>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenCapture.h"
#include "engine/system/Application.h"
#include "engine/system/InputGates.h"

namespace App {

void ScreenshotHotkey::OnFrameBegin() {
    if (!Engine::Input::GetKeyDown(Engine::Key::F12)) return;
    const std::filesystem::path folder = Engine::Application::persistentDataPath() / "screenshots";
    std::error_code error;
    // This overload reports failure through the error code instead of throwing, and a folder that
    // already exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        Engine::Log::Warning("screenshot: cannot make the folder '" + folder.string() +
                             "': " + error.message());
        return;
    }
    const std::filesystem::path file = NextFile(folder, std::time(nullptr));
    if (!Engine::InputGates::IsSafeFileName(file.filename().string())) {
        Engine::Log::Warning("screenshot: refused the file name '" + file.filename().string() + "'");
        return;
    }
    Engine::ScreenCapture::WritePngAtFrameEnd(file);
}

std::filesystem::path ScreenshotHotkey::NextFile(const std::filesystem::path& folder, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp takes 15 characters and a terminator, which fits in 32.
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    const std::string base = "spiralrun-" + std::string(stamp.data());
    std::filesystem::path file = folder / (base + ".png");
    // Takes the first free name, so a deleted "-2" is filled again before "-4" is tried.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / (base + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace App
