#pragma once

#include "engine/core/Component.h"
#include "engine/scene/TypeInfo.h"

namespace Halvex::Spiralrun {

// Jitters the camera's local position by a random offset whose size decays quickly.
class CameraShake : public Engine::Component {
    ENGINE_COMPONENT(CameraShake)
public:
    static void Describe(Engine::TypeBuilder<CameraShake>& type);

    float shakeAmount = 0;
    float shakeDecay = 2;

    // Replaces any shake in progress.
    void Shake(float amount) { shakeAmount = amount; }

    void OnUpdate() override;
};

}  // namespace Halvex::Spiralrun
