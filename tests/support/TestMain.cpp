#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/SceneTypes.h"

// Engine log lines go to captures only, unless SPIRALRUN_TEST_LOG is set. Windows are offscreen and
// sound goes to SDL's dummy driver unless the environment says otherwise, so no test needs a
// display or a sound card.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine::RegisterSceneTypes();
    ::testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetConsoleEnabled(std::getenv("SPIRALRUN_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
