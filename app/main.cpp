#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneTypes.h"
#include "engine/system/SystemTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "sdk/SdkTypes.h"

// Each library's types and asset kinds, from the bottom of the stack up, before anything loads.
int main(int argc, char** argv) {
    Engine::RegisterCoreTypes();
    Engine::RegisterSystemTypes();
    Engine::RegisterSceneTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterAudioTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterUiTypes();
    Platform::RegisterTypes();
    Halvex::Spiralrun::RegisterTypes();
    const App::ParseResult parsed = App::CommandLine::Parse(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    return App::Game(parsed.options).Run();
}
