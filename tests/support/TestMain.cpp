#include <gtest/gtest.h>

#include <cstdlib>

#include "app/AllTypes.h"
#include "engine/core/Log.h"
#include "tests/support/HookProbe.h"
#include "tests/support/TempFolder.h"

// Engine log lines go to captures only, unless SPIRALRUN_TEST_LOG is set. Windows are offscreen and
// sound goes to SDL's dummy driver unless the environment says otherwise, so no test needs a
// display or a sound card. Rendered music is cached in a folder of this run's own, never the
// user's. Every library registers its types first, through the game's own main's call, then the
// test-only probe.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const Testing::TempFolder cache("cache");
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    App::RegisterAllTypes();
    Testing::HookProbe::RegisterTypes();
    ::testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetConsoleEnabled(std::getenv("SPIRALRUN_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
