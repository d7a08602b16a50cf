#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/render/Window.h"

namespace {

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

}  // namespace
