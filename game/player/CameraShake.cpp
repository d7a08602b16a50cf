/*
 * Offsets the camera around its local origin by a random vector scaled by shakeAmount. Shake sets
 * the amount, OnUpdate applies it and then shrinks it, and Stop clears both amount and offset.
 */
#include "game/player/CameraShake.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/settings/PlayerSettings.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(CameraShake)

void CameraShake::Describe(Engine::TypeBuilder<CameraShake>& type) {
    type.Name("Halvex.Spiralrun.CameraShake");
}

void CameraShake::Shake(float amount) {
    shakeAmount = PlayerSettings::CameraShake() ? amount : 0.0f;
}

void CameraShake::Stop() {
    shakeAmount = 0;
    transform()->localPosition({0, 0, 0});
}

void CameraShake::OnUpdate() {
    const float dt = Engine::Time::deltaTime();
    // While time stands still the camera keeps its last offset and the shake does not decay.
    if (dt <= 0) return;
    // Read only while shaking, so turning the setting off also stops a shake in progress.
    if (shakeAmount != 0 && !PlayerSettings::CameraShake()) shakeAmount = 0;
    transform()->localPosition(Engine::Random::insideUnitSphere() * shakeAmount);
    // At decay 2 a 0.02 s step keeps 96% of the amount; the clamp stops a step over 0.5 s from
    // turning it negative.
    shakeAmount *= 1.0f - std::clamp(shakeDecay * dt, 0.0f, 1.0f);
}

}  // namespace Halvex::Spiralrun
