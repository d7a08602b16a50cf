/*
 * Aims the camera, at each update, at a point lookatDist ahead along z, shifted by the level's
 * offset at that depth less the camera's own offset.
 */
#include "game/world/CameraLookAhead.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/world/LevelManager.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(CameraLookAhead)

void CameraLookAhead::Describe(Engine::TypeBuilder<CameraLookAhead>& type) {
    type.Name("Halvex.Spiralrun.CameraLookAhead").Field("lookatDist", &CameraLookAhead::lookatDist);
}

void CameraLookAhead::OnUpdate() {
    const LevelManager* level = LevelManager::instance.Get();
    if (level == nullptr) throw Engine::NullReferenceError("the camera look-ahead needs a level manager");
    const Engine::Vector3 p = transform()->position();
    const Engine::Vector3 a = p + lookatDist * Engine::Vector3(0, 0, 1);
    const Engine::Vector3 target = a + level->CalcOffset(a.z) - level->CameraOffset();
    const float length = glm::length(p);
    // The position, taken from the origin, gives the outward direction: at (0, -3, 0) up is (0,
    // -1, 0), turned to (0, 1, 0) inside. Too close to the origin, the division is skipped.
    Engine::Vector3 up = length > 1e-5f ? p / length : Engine::Vector3(0);
    if (insideTunnel) up = -up;
    transform()->LookAt(target, up);
}

}  // namespace Halvex::Spiralrun
