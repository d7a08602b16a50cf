/*
 * Carries the window's size and fullscreen state from one launch to the next through the
 * preference store. Restore turns the launch options and the stored values into window options,
 * and the object then compares the live window with what it remembers at each frame's end, storing
 * only on a difference. The store must still be open when the object is destroyed, since the
 * destructor writes once more.
 */
#include "app/WindowMemory.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/system/Application.h"
#include "engine/system/Prefs.h"
#include "game/content/ProductName.h"

namespace App {
namespace {

constexpr int smallestSide = 64;

// The reason a stored size cannot be used, or empty when it can.
std::string SizeProblem(int width, int height) {
    if (width < smallestSide || height < smallestSide) return "below " + std::to_string(smallestSide) + " px";
    int desktopWidth = 0, desktopHeight = 0;
    // When the desktop's size cannot be had, the upper limit is skipped. A size equal to the
    // desktop's passes.
    if (Engine::Window::DesktopSize(desktopWidth, desktopHeight) &&
        (width > desktopWidth || height > desktopHeight)) {
        return "larger than the display (" + std::to_string(desktopWidth) + "x" +
               std::to_string(desktopHeight) + ")";
    }
    return {};
}

}  // namespace

bool WindowMemory::Applies() {
    return !Engine::Application::isMobilePlatform();
}

Engine::WindowOptions WindowMemory::Restore(const Options& options) {
    Engine::WindowOptions window;
    window.title = Halvex::Spiralrun::productName;
    window.windowClass = SPIRALRUN_APP_ID;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    if (!Applies()) return window;
    using Engine::Prefs;
    // The option can only switch fullscreen on; without it the stored value decides, and a missing
    // one means windowed.
    if (!options.fullscreen) window.fullscreen = Prefs::GetInt(fullscreenKey, 0) == 1;
    // Width and height count only as a pair. Returning here still keeps the fullscreen state
    // restored above.
    if (options.sizeGiven || !Prefs::HasKey(widthKey) || !Prefs::HasKey(heightKey)) return window;
    const int width = Prefs::GetInt(widthKey), height = Prefs::GetInt(heightKey);
    if (const std::string problem = SizeProblem(width, height); !problem.empty()) {
        Engine::Log::Warning("window: stored size " + std::to_string(width) + "x" + std::to_string(height) +
                             " ignored, " + problem);
        return window;
    }
    window.width = width;
    window.height = height;
    return window;
}

WindowMemory::WindowMemory(Engine::Window& window, const Engine::WindowOptions& opened)
    : window_(window), width_(opened.width), height_(opened.height), fullscreen_(window.fullscreen()) {}

WindowMemory::~WindowMemory() {
    Store();
}

void WindowMemory::OnFrameEnd() {
    // A fullscreen window has the desktop's size; the windowed size is the one to come back to.
    const bool sizeChanged =
        !window_.fullscreen() && (window_.width() != width_ || window_.height() != height_);
    if (sizeChanged || window_.fullscreen() != fullscreen_) Store();
}

void WindowMemory::Store() {
    fullscreen_ = window_.fullscreen();
    // In fullscreen the remembered windowed size is written again unchanged: a 1280x720 window
    // made fullscreen on a 1920x1080 desktop still stores 1280x720.
    if (!fullscreen_) {
        width_ = window_.width();
        height_ = window_.height();
    }
    Engine::Prefs::SetInt(fullscreenKey, fullscreen_ ? 1 : 0);
    Engine::Prefs::SetInt(widthKey, width_);
    Engine::Prefs::SetInt(heightKey, height_);
}

}  // namespace App
