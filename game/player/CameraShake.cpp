#include "game/player/CameraShake.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace Halvex::Spiralrun {

void CameraShake::Describe(Engine::TypeBuilder<CameraShake>& type) { type.Name("Halvex.Spiralrun.CameraShake"); }

void CameraShake::OnUpdate() {
    const float dt = Engine::Time::deltaTime();
    if (dt <= 0) return;
    transform()->localPosition(Engine::Random::insideUnitSphere() * shakeAmount);
    shakeAmount *= 1.0f - std::clamp(shakeDecay * dt, 0.0f, 1.0f);
}

}  // namespace Halvex::Spiralrun

ENGINE_REGISTER_TYPE(Halvex::Spiralrun::CameraShake)
