/*
 * Flies the craft through a run. OnUpdate samples the steering once a frame; OnFixedUpdate then
 * ramps the acceleration, rolls the craft's parent, probes ahead for hits and announces the step.
 * Speed and SteerSpeed both scale with acceleration and speedMultiplier, and both fall to 0 once
 * crashed is set. OnStart has to run before Reset or a flown step, because it fetches the root
 * they turn.
 */
#include "game/player/PlayerControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Noise.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/system/Application.h"
#include "game/audio/SoundManager.h"
#include "game/player/CameraShake.h"
#include "game/player/GameStateQuery.h"
#include "game/player/Interactable.h"
#include "game/settings/PlayerSettings.h"
#include "game/settings/StorageKeys.h"

namespace Halvex::Spiralrun {

Engine::Event<> PlayerControl::OnProtectedHit;
Engine::Event<> PlayerControl::OnCrashed;
Engine::Event<float> PlayerControl::OnRunStep;

ENGINE_DEFINE_COMPONENT(PlayerControl)

void PlayerControl::Describe(Engine::TypeBuilder<PlayerControl>& type) {
    type.Name("Halvex.Spiralrun.PlayerControl")
        .Field("baseSpeed", &PlayerControl::baseSpeed)
        .Field("baseSteerSpeed", &PlayerControl::baseSteerSpeed)
        .Field("accelTime", &PlayerControl::accelTime)
        .Field("collisionRadius", &PlayerControl::collisionRadius)
        .Field("isInvincible", &PlayerControl::isInvincible)
        .Field("inputMode", &PlayerControl::inputMode)
        .Field("accelerometerSensitivity", &PlayerControl::accelerometerSensitivity)
        .Field("effectTransform", &PlayerControl::effectTransform);
}

// The wander is added after the factors, so a faster course does not wander more. With noise 0.75,
// acceleration 0.5, multiplier 1, base 60 and factor 1 the result is 1 + 30 = 31.
float PlayerControl::Speed() const {
    if (crashed) return 0;
    const float n = Engine::Noise::Perlin(runTime, 0);
    return 2 * (2 * n - 1) + acceleration * speedMultiplier * baseSpeed * speedFactor;
}

// Leaves speedFactor out: a harder course flies faster but rolls at the same rate.
float PlayerControl::SteerSpeed() const {
    return crashed ? 0 : acceleration * speedMultiplier * baseSteerSpeed;
}

void PlayerControl::SpeedMultiplier(float value) {
    speedMultiplier = std::min(value, maxSpeedMultiplier);
}

void PlayerControl::SetControls() {
    inputMode = PlayerSettings::TiltSteering() ? MobileInputMode::Accelerometer : MobileInputMode::Touch;
}

// Starting at half acceleration, the default accelTime of 5 reaches full speed after 2.5 seconds.
// speedFactor and replaySteer keep their values.
void PlayerControl::Reset() {
    insideTunnel = true;
    acceleration = 0.5f;
    speedMultiplier = 1;
    crashed = false;
    runTime = 0;
    root->rotation(Engine::Quaternion(1, 0, 0, 0));
}

// The ramp from 0.75 takes 1.25 seconds by default, so full speed returns while the 2 seconds of
// protection still last. runTime carries on, and with it the wander.
void PlayerControl::Revive() {
    invincibleTimer = reviveProtection;
    acceleration = 0.75f;
    crashed = false;
}

// Non-finite input becomes 0, as it has no meaningful rounding. 0.3 gives 38.1, stored as 38; the
// largest code, 2032, fits 16 bits.
std::int16_t PlayerControl::SteerCode(float steer) {
    const auto limit = static_cast<float>(maxSteerInput);
    const float clamped = std::isfinite(steer) ? std::clamp(steer, -limit, limit) : 0.0f;
    return static_cast<std::int16_t>(std::lround(clamped * steerSteps));
}

float PlayerControl::SteerFromCode(std::int16_t code) {
    return static_cast<float>(std::clamp<int>(code, -maxSteerCode, maxSteerCode)) / steerSteps;
}

// Only the first touch counts, and one exactly on the middle steers right.
float PlayerControl::GetSteerInput() const {
    if (!Engine::Application::isMobilePlatform()) return Engine::Input::GetAxis("Horizontal");
    if (inputMode == MobileInputMode::Accelerometer)
        return accelerometerSensitivity * Engine::Input::acceleration().x;
    if (Engine::Input::touchCount() == 0) return 0;
    return Engine::Input::GetTouch(0).position.x < static_cast<float>(Engine::Screen::width()) * 0.5f ? -1.0f
                                                                                                      : 1.0f;
}

void PlayerControl::OnStart() {
    Engine::Application::targetFrameRate(60);
    SetControls();
    root = transform()->parent();
    interactLayer = Engine::LayerMask::NameToLayer("Interactable");
}

void PlayerControl::OnUpdate() {
    currentSteer = GetSteerInput();
}

void PlayerControl::OnFixedUpdate() {
    if (crashed) return;
    if (GameStateQuery::CurrentState() == GameState::InMenus) return;
    const float dt = Engine::Time::deltaTime();
    acceleration = std::min(acceleration + dt / accelTime, 1.0f);
    if (invincibleTimer > 0) invincibleTimer -= dt;
    // Counted in steps, not frames: a pause that began or ended inside a frame would otherwise count
    // that frame or not, and the run would no longer replay to its recorded state.
    if (GameStateQuery::CurrentState() == GameState::Playing) runTime += dt;
    // Rounded before use, so Roll and the event share one value. A second fixed step in the same
    // frame rounds it again without changing it.
    currentSteer = replaySteer ? replaySteer() : SteerFromCode(SteerCode(currentSteer));
    Roll(dt);
    Probe(dt);
    // A step that crashes is announced too, after OnCrashed.
    OnRunStep.Invoke(currentSteer);
}

void PlayerControl::Roll(float deltaTime) {
    float s = currentSteer * deltaTime;
    if (!insideTunnel) s = -s;
    const float angle = s * SteerSpeed();
    root->Rotate({0, 0, angle}, Engine::Space::Self);
    if (effectTransform) effectTransform->Rotate({0, 0, -angle}, Engine::Space::Self);
}

// The reach grows with speed: at 60 units per second and a 0.02 second step it is 1.5 + 1 = 2.5,
// measured from one radius behind the craft.
void PlayerControl::Probe(float deltaTime) {
    const float distance = lookAheadMargin * Speed() * deltaTime + 2 * collisionRadius;
    const Engine::Vector3 forward(0, 0, 1);
    const Engine::Vector3 start = transform()->position() - collisionRadius * forward;
    Engine::RaycastHit hit;
    if (!Engine::Physics::SphereCast(start, collisionRadius, forward, distance, hit)) return;
    Engine::GameObject* touched = hit.collider->gameObject();
    if (touched->layer() == interactLayer) {
        // An object on this layer without an Interactable is passed over and never counts as an
        // obstacle.
        if (auto* interactable = touched->GetComponentInParent<Interactable>()) interactable->OnCollected();
        return;
    }
    HitObstacle();
}

void PlayerControl::HitObstacle() {
    CameraShake* shake =
        Engine::Camera::main() ? Engine::Camera::main()->GetComponent<CameraShake>() : nullptr;
    // Tested before isInvincible, so protected hits still shake and announce themselves;
    // isInvincible alone ignores the hit silently.
    if (invincibleTimer > 0) {
        if (shake) shake->Shake(protectedShake);
        OnProtectedHit.Invoke();
        return;
    }
    if (isInvincible) return;
    Halvex::SoundManager::PlaySfx("Explosion");
    // Set before the event, so listeners already read a speed of 0.
    crashed = true;
    if (shake) shake->Shake(crashShake);
    OnCrashed.Invoke();
}

}  // namespace Halvex::Spiralrun
