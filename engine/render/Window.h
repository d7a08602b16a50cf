#pragma once

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace Engine {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string title;
    // The X11 class and Wayland app id the desktop matches to the desktop entry; empty: SDL's default
    // (the executable's name). SDL_VIDEO_X11_WMCLASS and SDL_VIDEO_WAYLAND_WMCLASS set by the user win.
    std::string windowClass;
};

// The game's SDL window with its OpenGL ES 3.0 context. Window events reach the runtime as quit,
// focus and pause; F11 and Alt+Enter toggle fullscreen.
class Window {
public:
    // Null with `error` set to one line (no display, or SDL's reason the context failed).
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Present();
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen();
    [[nodiscard]] bool fullscreen() const;
    [[nodiscard]] int drawableWidth() const;
    [[nodiscard]] int drawableHeight() const;
    // The window's size in screen coordinates (a HiDPI drawable has more pixels).
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    // The first display's desktop size in screen coordinates; false when SDL cannot tell.
    static bool DesktopSize(int& desktopWidth, int& desktopHeight);

    // Shows a texture asset (a PNG or a generated one) as the window's icon; one that is missing or
    // unreadable is a warning, and the window keeps the desktop's default icon.
    void SetIcon(const std::string& assetPath);

    // Handles window, quit and app-lifecycle events; true when the event was one of those.
    bool HandleEvent(const SDL_Event& event);
    // True for the keys that toggle fullscreen (handled here, not passed on as input).
    bool HandleFullscreenKey(const SDL_Event& event);

    [[nodiscard]] static Window* Current();
    [[nodiscard]] SDL_Window* Native() const { return window_; }

private:
    Window() = default;
    void UpdateScreenSize() const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool minimised_ = false;
    // The size to come back to from fullscreen.
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
};

}  // namespace Engine
