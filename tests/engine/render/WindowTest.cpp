#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Screen.h"
#include "engine/render/Window.h"

namespace {

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::exit(4);
}

// Runs in a fresh process (the threadsafe death-test style re-executes the program), so SDL's
// video subsystem starts there with the driver this test asks for.
[[noreturn]] void CreateWindowWithDriver(const char* driver) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    std::string error;
    auto window = Engine::Window::Create({}, error);
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(window ? 0 : 3);
}

TEST(WindowDeathTest, WithoutADisplayCreationFailsWithOneLineSayingSo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CreateWindowWithDriver("no-such-video-driver"), ::testing::ExitedWithCode(3),
                "no display available \\(.+\\); run with --headless");
}

TEST(WindowDeathTest, OffscreenDriverGivesAGlesContext) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CreateWindowWithDriver("offscreen"), ::testing::ExitedWithCode(0), "");
}

// Exits 0 when the window's class reaches SDL's video start-up as `expected`, with the user's value
// (or none) already in the environment.
[[noreturn]] void CreateWindowWithClass(const char* usersValue, const char* expected) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
        if (usersValue != nullptr)
            setenv(name, usersValue, 1);
        else
            unsetenv(name);
    }
    Engine::WindowOptions options;
    options.windowClass = "com.example.game";
    std::string error;
    auto window = Engine::Window::Create(options, error);
    if (!window) Fail(error.c_str());
    for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || std::string(value) != expected) Fail(name);
    }
    std::exit(0);
}

TEST(WindowDeathTest, TheWindowClassNamesTheDesktopEntryUnlessTheUserChoseOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CreateWindowWithClass(nullptr, "com.example.game"), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(CreateWindowWithClass("users-own", "users-own"), ::testing::ExitedWithCode(0), "");
}

// Exits 0 when F11 after the system left fullscreen goes fullscreen again; otherwise says which step
// went wrong.
[[noreturn]] void ToggleAfterTheSystemLeftFullscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto window = Engine::Window::Create({}, error);
    if (!window) Fail(error.c_str());
    window->ToggleFullscreen();
    if (!window->fullscreen() || !Engine::Screen::fullScreen())
        Fail("the first toggle did not go fullscreen");
    // As a browser's Escape or a desktop's own shortcut does, behind the game's back.
    SDL_SetWindowFullscreen(window->Native(), 0);
    if (window->fullscreen()) Fail("the window still says it is fullscreen");
    window->ToggleFullscreen();
    if (!window->fullscreen() || !Engine::Screen::fullScreen()) Fail("the next toggle did not go fullscreen");
    window->ToggleFullscreen();
    if (window->fullscreen() || Engine::Screen::fullScreen())
        Fail("the toggle after it did not leave fullscreen");
    std::exit(0);
}

TEST(WindowDeathTest, AfterTheSystemLeavesFullscreenTheNextToggleGoesFullscreenAgain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ToggleAfterTheSystemLeftFullscreen(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
