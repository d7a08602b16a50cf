#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

enum class RuntimePlatform { Linux, Windows, macOS, Android, iOS };

// Facts and actions of the running application. The platform id can be overridden from the
// command line so the phone paths run on a desktop.
class Application {
public:
    [[nodiscard]] static RuntimePlatform platform();
    static void platform(RuntimePlatform value);
    [[nodiscard]] static bool isMobilePlatform();
    [[nodiscard]] static int targetFrameRate();
    static void targetFrameRate(int value);
    // The folder the preference store and service files live in (XDG data folder or --data-dir).
    [[nodiscard]] static const std::filesystem::path& persistentDataPath();
    static void persistentDataPath(std::filesystem::path value);
    [[nodiscard]] static std::string productName() { return "Infinite Spiralrun 3D"; }
    // Opens http and https URLs in the desktop's browser; anything else is refused with a warning.
    // Returns whether it was handed to the browser.
    static bool OpenURL(std::string_view url);
    static void Quit();
    [[nodiscard]] static std::string_view PlatformName(RuntimePlatform value);
};

}  // namespace Engine
