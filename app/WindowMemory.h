#pragma once

#include "app/CommandLine.h"
#include "engine/core/RuntimeModule.h"
#include "engine/render/Window.h"

namespace App {

// On a desktop the window comes back as the player left it: its size and fullscreen state are
// kept in the preference store whenever they change and at quit. Phones have no window to keep.
class WindowMemory final : public Engine::RuntimeModule {
public:
    static constexpr const char* widthKey = "windowWidth";
    static constexpr const char* heightKey = "windowHeight";
    static constexpr const char* fullscreenKey = "windowFullscreen";

    // The launch's window: --size and --fullscreen when given, else the stored values. A stored size
    // smaller than 64 or larger than the desktop is ignored with a warning.
    [[nodiscard]] static Engine::WindowOptions Restore(const Options& options);
    // Whether this platform keeps the window at all.
    [[nodiscard]] static bool Applies();

    // `opened` is what the window was made with: its size is the windowed one even when the window
    // starts in fullscreen.
    WindowMemory(Engine::Window& window, const Engine::WindowOptions& opened);
    // Stores the state the window is left in.
    ~WindowMemory() override;
    WindowMemory(const WindowMemory&) = delete;
    WindowMemory& operator=(const WindowMemory&) = delete;

    void OnFrameEnd() override;

private:
    void Store();

    Engine::Window& window_;
    int width_ = 0;
    int height_ = 0;
    bool fullscreen_ = false;
};

}  // namespace App
