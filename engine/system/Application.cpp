/*
 * Keeps the application's process-wide settings in one lazily built state object and answers the
 * static calls from it. Data and cache folders come from an override if one is set, else from the
 * XDG variables, the home folder and a folder name derived from the product name. The product name
 * therefore has to be set before the default data path is first asked for. Opening links, keeping
 * the screen on and quitting are checked here and then handed to the browser, SDL or the current
 * runtime.
 */
#include "engine/system/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/system/DesktopBrowser.h"
#include "engine/system/InputGates.h"
#ifdef __EMSCRIPTEN__
#include "engine/system/WebBrowser.h"
#else
#include <SDL.h>
#endif

namespace Engine {

namespace {

constexpr int defaultFrameRate = 60;
// The one stored form of "no pacing": the setter folds zero and negative rates into it.
constexpr int unpaced = -1;

// Settled at compile time by the first macro that matches. Android and iOS are never the result;
// they come only through the platform setter.
constexpr RuntimePlatform BuildPlatform() {
#if defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGL;
#elif defined(_WIN32)
    return RuntimePlatform::Windows;
#elif defined(__APPLE__)
    return RuntimePlatform::macOS;
#else
    return RuntimePlatform::Linux;
#endif
}

// The defaults here are what the getters report until a setter runs. The two folder overrides mark
// "not set" differently: dataPath by an empty optional, because it also caches the computed
// default, cachePath by an empty path, because its default is worked out on each call.
struct ApplicationState {
    std::string productName;
    RuntimePlatform platform = BuildPlatform();
    int targetFrameRate = defaultFrameRate;
#ifdef __EMSCRIPTEN__
    bool touchScreen = WebBrowser::HasTouchScreen();
#else
    bool touchScreen = false;
#endif
    std::optional<std::filesystem::path> dataPath;
    bool dataPathReady = false;
    std::filesystem::path cachePath;
    Application::UrlOpener urlOpener;
    // Unknown until first asked: SDL holds off the screen saver from the start.
    std::optional<bool> keepScreenOn;
};

// A function-local static is built on the first call, so code running during static initialization
// elsewhere can already use it.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

// Unset, empty and relative values all come back as nullopt, so callers have a single fallback
// case.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    // Relative values are invalid for the XDG variables and would follow the working directory.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::filesystem::path HomeFolder() {
    if (auto home = AbsoluteFromEnvironment("HOME")) return *home;
    // HOME may be missing, for instance under a service manager, so the user database is asked
    // next. The returned path copies pw_dir, which lives in storage that a later getpwuid call may
    // overwrite.
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    Log::Warning("application: no home folder found; keeping data under the temporary folder");
    return std::filesystem::temp_directory_path();
}

// Throws std::logic_error through DataFolderName when the product name yields no folder name.
std::filesystem::path DefaultDataPath() {
    const std::string folder = Application::DataFolderName(State().productName);
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *dataHome / folder;
    return HomeFolder() / ".local" / "share" / folder;
}

std::filesystem::path DefaultCachePath() {
    // An unset name gives an empty path here instead of the exception that the data folder raises.
    if (State().productName.empty()) return {};
    const std::string folder = Application::DataFolderName(State().productName);
    if (auto cacheHome = AbsoluteFromEnvironment("XDG_CACHE_HOME")) return *cacheHome / folder;
    return HomeFolder() / ".cache" / folder;
}

void CreateDataFolder(const std::filesystem::path& folder) {
    // With the error_code overload a failure is logged instead of thrown, and a folder that
    // already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        // The name may be as long as the system allows, or carry control characters.
        Log::Warning("application: cannot create the data folder " +
                     InputGates::PrintableForLog(folder.string()) + ": " + error.message() +
                     "; settings are kept in memory and nothing is saved this session");
    }
}

}  // namespace

// Lower-cases letters and digits and turns each run of other characters into one dash. "--Ab  c!"
// becomes "ab-c": the leading dashes are skipped while the result is empty, the second space finds
// a dash already there, and the dash made from "!" is dropped at the end.
std::string Application::DataFolderName(std::string_view productName) {
    std::string folder;
    for (const char c : productName) {
        // The cast matters: passing a negative char to isalnum or tolower is undefined behaviour.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            folder += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!folder.empty() && folder.back() != '-') {
            folder += '-';
        }
    }
    if (!folder.empty() && folder.back() == '-') folder.pop_back();
    if (folder.empty()) {
        throw std::logic_error("application: no product name to name the data folder after; give it first");
    }
    return folder;
}

const std::string& Application::productName() {
    return State().productName;
}

void Application::productName(std::string value) {
    State().productName = std::move(value);
}

RuntimePlatform Application::platform() {
    return State().platform;
}

void Application::platform(RuntimePlatform value) {
    State().platform = value;
}

bool Application::isMobilePlatform() {
    const RuntimePlatform platform = State().platform;
    // A browser counts as mobile only with a touch screen; on the other desktop platforms the
    // touch flag changes nothing here.
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::iOS ||
           (platform == RuntimePlatform::WebGL && State().touchScreen);
}

bool Application::hasTouchScreen() {
    return State().touchScreen;
}

void Application::hasTouchScreen(bool value) {
    State().touchScreen = value;
}

int Application::targetFrameRate() {
    return State().targetFrameRate;
}

void Application::targetFrameRate(int value) {
    State().targetFrameRate = value > 0 ? value : unpaced;
}

const std::filesystem::path& Application::persistentDataPath() {
    ApplicationState& state = State();
    // The computed default is stored, so changing the product name or the environment afterwards
    // does not move the folder. If DefaultDataPath throws, nothing is stored and a later call
    // tries again.
    if (!state.dataPath) state.dataPath = DefaultDataPath();
    if (!state.dataPathReady) {
        CreateDataFolder(*state.dataPath);
        // Set even when the folder could not be created, so the attempt and its warning happen
        // once per chosen path and not on each call.
        state.dataPathReady = true;
    }
    return *state.dataPath;
}

void Application::persistentDataPath(std::filesystem::path value) {
    ApplicationState& state = State();
    state.dataPath = value.empty() ? std::nullopt : std::optional(std::move(value));
    // The next read has to create the newly chosen folder.
    state.dataPathReady = false;
}

std::filesystem::path Application::temporaryCachePath() {
    const std::filesystem::path& overridden = State().cachePath;
    return overridden.empty() ? DefaultCachePath() : overridden;
}

void Application::temporaryCachePath(std::filesystem::path value) {
    State().cachePath = std::move(value);
}

bool Application::OpenURL(std::string_view url) {
    // Runs before the opener is picked, so a replacement opener also gets only URLs that passed
    // this check.
    if (!InputGates::IsOpenableUrl(url)) {
        Log::Warning("application: refused to open URL \"" + InputGates::PrintableForLog(url) +
                     "\" (only http and https links to a host are opened)");
        return false;
    }
    const UrlOpener& opener = State().urlOpener;
    if (opener) return opener(url);
#ifdef __EMSCRIPTEN__
    return WebBrowser::Open(url);
#else
    return DesktopBrowser::Open(url);
#endif
}

void Application::SetUrlOpener(UrlOpener opener) {
    State().urlOpener = std::move(opener);
}

void Application::KeepScreenOn(bool on) {
    // An empty optional equals neither true nor false, so the first call reaches the platform even
    // when it asks for false. Repeated requests stop here.
    if (State().keepScreenOn == on) return;
    State().keepScreenOn = on;
#ifdef __EMSCRIPTEN__
    WebBrowser::KeepScreenOn(on);
#else
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
#endif
}

bool Application::keepsScreenOn() {
    return State().keepScreenOn.value_or(false);
}

void Application::Quit() {
    if (Runtime::HasCurrent()) Runtime::Current().RequestQuit();
}

std::string_view Application::PlatformName(RuntimePlatform value) {
    switch (value) {
        case RuntimePlatform::Linux:
            return "Linux";
        case RuntimePlatform::Windows:
            return "Windows";
        case RuntimePlatform::macOS:
            return "macOS";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::iOS:
            return "iOS";
        case RuntimePlatform::WebGL:
            return "WebGL";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

}  // namespace Engine
