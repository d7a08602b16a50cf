#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// WebGL: the game in a browser tab, on a desktop or a phone.
enum class RuntimePlatform { Linux, Windows, macOS, Android, iOS, WebGL };

// Facts and actions of the running application. The platform id can be overridden from the
// command line so the phone paths run on a desktop. Main thread only.
class Application {
public:
    // Hands an already vetted URL to a browser; returns whether that worked.
    using UrlOpener = std::function<bool(std::string_view url)>;

    // The platform of the build unless overridden.
    [[nodiscard]] static RuntimePlatform platform();
    static void platform(RuntimePlatform value);
    // Android and iOS, and a browser on a touch screen.
    [[nodiscard]] static bool isMobilePlatform();
    // Whether the device's screen takes touches: the browser says so in the web build; false elsewhere
    // unless set.
    [[nodiscard]] static bool hasTouchScreen();
    static void hasTouchScreen(bool value);
    // Frames per second the frame loop aims for: 60 unless set; -1 (any value <= 0) runs unpaced.
    [[nodiscard]] static int targetFrameRate();
    static void targetFrameRate(int value);
    // The product's name as players see it; the program gives it before anything runs.
    [[nodiscard]] static const std::string& productName();
    static void productName(std::string value);
    // The data folder's name for a product: "Tube Run: Deluxe 3D" keeps its data in "tube-run-deluxe-3d".
    // Throws std::logic_error when the name has no letter or digit.
    [[nodiscard]] static std::string DataFolderName(std::string_view productName);
    // The folder the preference store and service files live in: $XDG_DATA_HOME/<product> or
    // ~/.local/share/<product>, the product's name in lower case with dashes between its words, or
    // the override (--data-dir). Created on first use; without a product name only an override will do.
    [[nodiscard]] static const std::filesystem::path& persistentDataPath();
    // Overrides the folder; an empty path goes back to the default.
    static void persistentDataPath(std::filesystem::path value);
    // The folder for what can be made again (rendered music): $XDG_CACHE_HOME/<product> or
    // ~/.cache/<product>, named as the data folder is, or the override. Not created here; empty
    // when there is no product name and no override.
    [[nodiscard]] static std::filesystem::path temporaryCachePath();
    // Overrides the folder; an empty path goes back to the default.
    static void temporaryCachePath(std::filesystem::path value);
    // Opens http and https URLs in the desktop's browser (a new tab in the web build); anything else is
    // refused with a warning.
    // Returns whether it was handed to the browser.
    static bool OpenURL(std::string_view url);
    // Replaces the desktop browser (tests, other front ends); an empty function restores it.
    static void SetUrlOpener(UrlOpener opener);
    // Asks the current runtime to stop after this frame; does nothing when no runtime is running.
    static void Quit();
    // Keeps the display from dimming and locking while on: a run steered by tilt has no touches to
    // keep a phone awake. A browser may refuse; the game plays on either way.
    static void KeepScreenOn(bool on);
    [[nodiscard]] static bool keepsScreenOn();
    [[nodiscard]] static std::string_view PlatformName(RuntimePlatform value);
};

}  // namespace Engine
