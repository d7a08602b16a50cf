#include "engine/render/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/SceneLoadError.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/AssetDatabase.h"
#ifdef __EMSCRIPTEN__
#include "engine/render/WebSafeArea.h"
#endif

namespace Engine {
namespace {

// Does not own the window: the unique_ptr from Create does, and the destructor clears this.
Window*& CurrentWindow() {
    static Window* window = nullptr;
    return window;
}

// Events can arrive while no Runtime exists; they are then dropped.
void SendPause(bool paused) {
    if (Runtime::HasCurrent()) Runtime::Current().SendApplicationPause(paused);
}

void SendFocus(bool focused) {
    if (Runtime::HasCurrent()) Runtime::Current().SendApplicationFocus(focused);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    // The phone's back button arrives as a key (Escape) instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL reads the class from its environment when the video subsystem starts.
    if (!options.windowClass.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display available (") + SDL_GetError() + "); run with --headless";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    std::unique_ptr<Window> window(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (window->window_ == nullptr) {
        error = std::string("could not open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        error = std::string("could not create an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    // Pacing to the target frame rate is the frame loop's; a refused swap interval is not an error.
    SDL_GL_SetSwapInterval(1);
    window->windowedWidth_ = options.width;
    window->windowedHeight_ = options.height;
    window->UpdateScreenSize();
    CurrentWindow() = window.get();
    return window;
}

Window::~Window() {
    // A window that failed in Create was never registered, and another may have registered since,
    // so only its own entry is cleared.
    if (CurrentWindow() == this) CurrentWindow() = nullptr;
    // The context goes before the window it was created for.
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Window* Window::Current() {
    return CurrentWindow();
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool fullscreen) {
    const bool wasFullscreen = this->fullscreen();
    if (fullscreen && !wasFullscreen) {
        windowedWidth_ = width();
        windowedHeight_ = height();
    }
    [[maybe_unused]] const int fullscreenWidth = width(), fullscreenHeight = height();
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("render: could not change fullscreen: ") + SDL_GetError());
    }
#ifndef __EMSCRIPTEN__
    // With no window manager nobody resizes the window either way, yet SDL takes it to have the
    // desktop's size from then on: the game would draw that size into the window and keep it as the
    // windowed size. The window comes back to the size it had, which is also the size it still has.
    // In a browser the page sizes the canvas.
    if (!fullscreen && wasFullscreen && width() == fullscreenWidth && height() == fullscreenHeight &&
        windowedWidth_ > 0 && (width() != windowedWidth_ || height() != windowedHeight_)) {
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    }
#endif
    UpdateScreenSize();
}

void Window::ToggleFullscreen() {
    SetFullscreen(!fullscreen());
}

// SDL's own flag, not one of ours: the desktop or the browser (Escape, a phone's back gesture) may
// take the window out of fullscreen without the game asking.
bool Window::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test covers both kinds of
    // fullscreen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

// In pixels, while width() is in window units: with high-DPI allowed, a 1280-wide window at scale
// 2 can have a drawable 2560 wide.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

// Needs no window. SDL counts subsystem starts, so the matching quit below leaves video running if
// a window already holds it. On failure the outputs keep their old values.
bool Window::DesktopSize(int& desktopWidth, int& desktopHeight) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_DisplayMode mode;
    const bool known = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0;
    if (known) {
        desktopWidth = mode.w;
        desktopHeight = mode.h;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return known;
}

void Window::SetIcon(const std::string& assetPath) {
    std::shared_ptr<Texture2D> icon;
    // A missing icon is not fatal: the failure is logged and the window keeps the icon it had.
    try {
        icon = AssetDatabase::Load<Texture2D>(assetPath);
    } catch (const SceneLoadError& error) {
        Log::Warning("render: window icon not set: " + std::string(error.what()));
        return;
    }
    // SDL wants the top row first; the texture keeps the bottom row first.
    const int w = icon->width(), h = icon->height();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // Row y goes to h - 1 - y: with h = 32, row 0 of the texture lands in row 31.
        std::memcpy(&pixels[row * static_cast<std::size_t>(h - 1 - y)],
                    &icon->RawPixels()[row * static_cast<std::size_t>(y)], row);
    }
    // The surface borrows the pixel buffer without copying it, so the vector has to outlive the
    // surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, static_cast<int>(row),
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Warning("render: window icon '" + assetPath + "' not set: " + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, surface);
    // SDL keeps its own copy of the icon, so the surface can be freed at once.
    SDL_FreeSurface(surface);
}

void Window::UpdateScreenSize() const {
    Screen::SetSize(drawableWidth(), drawableHeight());
    // A high-density display (a phone's browser) draws more pixels than the window has points.
    if (width() > 0) Screen::SetPixelRatio(static_cast<float>(drawableWidth()) / static_cast<float>(width()));
#ifdef __EMSCRIPTEN__
    // A phone turned, or going fullscreen, moves its notch and home indicator with the size.
    Screen::SetSafeInsets(WebSafeArea::Insets(Screen::pixelRatio()));
#endif
    Screen::SetFullScreen(fullscreen());
}

bool Window::HandleFullscreenKey(const SDL_Event& event) {
    // Repeats are ignored; otherwise holding the key would flip the mode over and over.
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool altEnter =
        (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key != SDLK_F11 && !altEnter) return false;
    ToggleFullscreen();
    return true;
}

bool Window::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            if (Runtime::HasCurrent()) Runtime::Current().RequestQuit();
            return true;
        // Mobile systems send these two instead of the minimise and restore events below.
        case SDL_APP_WILLENTERBACKGROUND:
            SendPause(true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            SendPause(false);
            return true;
        case SDL_WINDOWEVENT:
            break;
        default:
            return false;
    }
    switch (event.window.event) {
        // Sent for changes made by the user and by the program alike, so Screen follows both.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreenSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SendFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SendFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            SendPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // SDL also reports a restore when a maximised window returns to its normal size; the
            // flag keeps that from sending a resume with no pause before it.
            if (minimised_) SendPause(false);
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (Runtime::HasCurrent()) Runtime::Current().RequestQuit();
            break;
        default:
            break;
    }
    // Window events count as handled even when the inner switch has no case for them.
    return true;
}

}  // namespace Engine
