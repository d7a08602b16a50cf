#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneTypes.h"
#include "engine/system/SystemTypes.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/TestProgram.h"

namespace {

void RegisterEngineTypes() {
    Engine::RegisterCoreTypes();
    Engine::RegisterSystemTypes();
    Engine::RegisterSceneTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterAudioTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterUiTypes();
}

}  // namespace

// The engine's test programs know nothing of the game: they register the engine's types alone.
int main(int argc, char** argv) {
    return Testing::RunTestProgram(argc, argv, &RegisterEngineTypes);
}
