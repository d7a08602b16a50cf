#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/player/MobileInputMode.h"

namespace Halvex::Spiralrun {

// The craft: its run state, its steering input, the two rates that drive a run (forward speed and
// roll rate) and its physics tick, which ramps, rolls and probes ahead for collisions.
class PlayerControl : public Engine::Component {
    ENGINE_COMPONENT(PlayerControl)
public:
    static void Describe(Engine::TypeBuilder<PlayerControl>& type);

    static constexpr float lookAheadMargin = 1.25f;
    static constexpr float protectedShake = 0.2f;
    static constexpr float protectedFlash = 0.5f;
    static constexpr float crashShake = 0.5f;
    static constexpr float crashFlash = 2.0f;
    static constexpr float reviveProtection = 2.0f;
    static constexpr float maxSpeedMultiplier = 2.0f;

    // An obstacle met while the protection after a revive lasts; the run goes on.
    static Engine::Event<> OnProtectedHit;
    // An obstacle that ends the run.
    static Engine::Event<> OnCrashed;
    // After each fixed step the craft flew in a run, with the steering that step used.
    static Engine::Event<float> OnRunStep;
    // Steering reaches the roll in steps of 1/127, so a recorded run holds exactly what it used.
    static constexpr int steerSteps = 127;
    // Tilt is not clamped: steeper tilts steer faster, up to 2 g at the default sensitivity.
    static constexpr int maxSteerInput = 16;
    static constexpr int maxSteerCode = maxSteerInput * steerSteps;

    float baseSpeed = 60;
    float baseSteerSpeed = 80;
    float accelTime = 5;
    float collisionRadius = 0.5f;
    bool isInvincible = false;
    MobileInputMode inputMode = MobileInputMode::Accelerometer;
    float accelerometerSensitivity = 8;
    Engine::Ref<Engine::Transform> effectTransform;
    int interactLayer = -1;
    Engine::Ref<Engine::Transform> root;
    float acceleration = 1;
    float speedMultiplier = 1;
    bool crashed = false;
    float invincibleTimer = 0;
    float currentSteer = 0;
    bool insideTunnel = true;
    float speedFactor = 0;
    // Seconds the craft has flown in this run: the speed's wander follows it, so a run replays the
    // same wherever in the launch it starts.
    float runTime = 0;
    // When set, each fixed step steers with what it gives instead of the player's input (a replay).
    std::function<float()> replaySteer;

    [[nodiscard]] bool InsideTunnel() const { return insideTunnel; }
    void InsideTunnel(bool value) { insideTunnel = value; }
    [[nodiscard]] float Speed() const;
    [[nodiscard]] float SteerSpeed() const;
    [[nodiscard]] float SpeedMultiplier() const { return speedMultiplier; }
    void SpeedMultiplier(float value);

    void SetControls();
    void Reset();
    void Revive();
    [[nodiscard]] float GetSteerInput() const;
    [[nodiscard]] static std::int16_t SteerCode(float steer);
    [[nodiscard]] static float SteerFromCode(std::int16_t code);

    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

private:
    void Roll(float deltaTime);
    void Probe(float deltaTime);
    void HitObstacle();
};

}  // namespace Halvex::Spiralrun
