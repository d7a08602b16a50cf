/*
 * Shifts an object sideways each frame by the curve at its depth, less the curve at the camera,
 * and leaves z alone.
 */
#include "game/world/PositionInTunnel.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/world/LevelManager.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(PositionInTunnel)

void PositionInTunnel::Describe(Engine::TypeBuilder<PositionInTunnel>& type) {
    type.Name("Halvex.Spiralrun.PositionInTunnel");
}

void PositionInTunnel::OnCreate() {
    const Engine::Vector3 local = transform()->localPosition();
    startOffset = {local.x, local.y, 0};
}

// Starts from the stored offset, not the current position, so shifts never add up: a start x of 3,
// a curve of 4 and a camera offset of 1 give 6.
void PositionInTunnel::OnUpdate() {
    const LevelManager& level = LevelManager::instance.Require();
    const float z = transform()->position().z;
    const Engine::Vector3 o = level.CalcOffset(z);
    const Engine::Vector3 c = level.CameraOffset();
    transform()->position({startOffset.x + o.x - c.x, startOffset.y + o.y - c.y, z});
}

}  // namespace Halvex::Spiralrun
