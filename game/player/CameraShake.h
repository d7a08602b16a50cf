#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace Halvex::Spiralrun {

// Jitters the camera's local position by a random offset whose size decays quickly. With the
// player's camera-shake setting off it never shakes and keeps the camera at its rest position.
class CameraShake : public Engine::Component {
    ENGINE_COMPONENT(CameraShake)
public:
    static void Describe(Engine::TypeBuilder<CameraShake>& type);

    float shakeAmount = 0;
    float shakeDecay = 2;

    // Replaces any shake in progress; ignored while the setting is off.
    void Shake(float amount);
    // Ends any shake at once and puts the camera back on its rig.
    void Stop();

    void OnUpdate() override;
};

}  // namespace Halvex::Spiralrun
