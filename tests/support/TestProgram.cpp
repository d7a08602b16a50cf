/*
 * Sets up the environment and registers types before GoogleTest runs, and returns its result as
 * the program's exit code.
 */
#include "tests/support/TestProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "tests/support/HookProbe.h"
#include "tests/support/TempFolder.h"

namespace Testing {

int RunTestProgram(int argc, char** argv, void (*registerTypes)()) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Local to this function, so the folder outlasts RUN_ALL_TESTS and is removed on return.
    const TempFolder cache("cache");
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    registerTypes();
    HookProbe::RegisterTypes();
    ::testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetConsoleEnabled(std::getenv("SPIRALRUN_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}

}  // namespace Testing
