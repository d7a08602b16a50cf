#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneTypes.h"
#include "engine/system/SystemTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "sdk/SdkTypes.h"
#include "tests/support/HookProbe.h"

// Engine log lines go to captures only, unless SPIRALRUN_TEST_LOG is set. Windows are offscreen and
// sound goes to SDL's dummy driver unless the environment says otherwise, so no test needs a
// display or a sound card. Every library registers its types first, from the bottom of the stack
// up, as in the game's own main.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine::RegisterCoreTypes();
    Engine::RegisterSystemTypes();
    Engine::RegisterSceneTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterAudioTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterUiTypes();
    Platform::RegisterTypes();
    Halvex::Spiralrun::RegisterTypes();
    Testing::HookProbe::RegisterTypes();
    ::testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetConsoleEnabled(std::getenv("SPIRALRUN_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
