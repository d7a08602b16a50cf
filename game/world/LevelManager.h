#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Halvex::Spiralrun {

class LevelBlock;
class LevelSection;
class PlayerControl;

// Owns the tube: scrolls the placed pieces toward the craft, recycles the passed ones, generates
// new ones from the sections, counts the distance and publishes the curve to the bend shader.
class LevelManager : public Engine::Component {
    ENGINE_COMPONENT(LevelManager)
public:
    static void Describe(Engine::TypeBuilder<LevelManager>& type);
    static Engine::Ref<LevelManager> instance;
    // Speed of the tube in the menus, whatever the craft does.
    static constexpr float menuSpeed = 20.0f;
    // Tube kept behind the main camera, for its shake and the near corners of its view.
    static constexpr float behindCameraMargin = 2.0f;

    float tunnelLength = 500;
    float bendFreq = 0.1f;
    float bendAmp = 10;
    std::vector<Engine::Ref<LevelSection>> sections;
    std::vector<Engine::Ref<LevelBlock>> activeBlocks;
    int currentSectionIdx = 0;
    float currentZ = 0;
    float zOffset = 0;
    Engine::Vector3 cameraOffset{0, 0, 0};
    bool enableGeneration = true;
    Engine::Ref<PlayerControl> player;
    Engine::RandomGenerator courseRandom{0};

    [[nodiscard]] Engine::Vector3 CalcOffset(float zPos) const;
    void Reset();
    void StartGame();
    // The course's pieces come from a stream of their own, so a seed lays out the same tube
    // whatever else draws random numbers meanwhile (a camera shake, a longer pause).
    void SeedCourse(std::uint64_t seed) { courseRandom.Seed(seed); }

    [[nodiscard]] float TotalDistance() const { return zOffset; }
    [[nodiscard]] float BendAmplitude() const { return bendAmp; }
    [[nodiscard]] float TunnelLength() const { return tunnelLength; }
    [[nodiscard]] Engine::Vector3 CameraOffset() const { return cameraOffset; }
    // The craft the tube scrolls for; none before a level has started.
    [[nodiscard]] static PlayerControl* Player();
    [[nodiscard]] static bool EnableGeneration();
    static void EnableGeneration(bool value);

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    [[nodiscard]] float CurrentSpeed() const;
    // How far behind the craft the tube must reach so that the camera, trailing the craft, always
    // sees it closed around itself: never an open near end, after a reset or a recycle.
    [[nodiscard]] static float ClosedBehind();
    void ScrollAndRecycle(float distance);
    void Generate();
    void PublishCurve() const;
};

}  // namespace Halvex::Spiralrun
