/*
 * Calls each library's own registration function in turn, the engine's from core to interface,
 * then the platform's and the game's last, so the lower layers are registered before those that
 * build on them.
 */
#include "app/AllTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneTypes.h"
#include "engine/system/SystemTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "sdk/SdkTypes.h"

namespace App {

void RegisterAllTypes() {
    Engine::RegisterCoreTypes();
    Engine::RegisterSystemTypes();
    Engine::RegisterSceneTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterAudioTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterUiTypes();
    Platform::RegisterTypes();
    Halvex::Spiralrun::RegisterTypes();
}

}  // namespace App
