/*
 * Switches the camera's look-ahead and the craft to one side of the tube wall, once, on creation;
 * whichever of them is absent is skipped.
 */
#include "game/world/SwitchInsideOutside.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerControl.h"
#include "game/world/CameraLookAhead.h"
#include "game/world/LevelManager.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(SwitchInsideOutside)

void SwitchInsideOutside::Describe(Engine::TypeBuilder<SwitchInsideOutside>& type) {
    type.Name("Halvex.Spiralrun.SwitchInsideOutside")
        .Field("insideTunnel", &SwitchInsideOutside::insideTunnel)
        .Field("playerRadius", &SwitchInsideOutside::playerRadius);
}

void SwitchInsideOutside::OnCreate() {
    if (Engine::Camera* camera = Engine::Camera::main()) {
        if (auto* lookAhead = camera->GetComponent<CameraLookAhead>()) lookAhead->InsideTunnel(insideTunnel);
    }
    if (PlayerControl* craft = LevelManager::Player()) {
        // Inside, the craft runs on the floor, at y = -8 for the default radius; outside, it rides
        // on top, at y = 8. The local x and z are set to 0.
        const float side = insideTunnel ? -1.0f : 1.0f;
        craft->transform()->localPosition(playerRadius * Engine::Vector3(0, side, 0));
        craft->InsideTunnel(insideTunnel);
    }
}

}  // namespace Halvex::Spiralrun
