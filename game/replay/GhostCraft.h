#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/replay/Replay.h"

namespace Halvex::Spiralrun {

// The best run of the course as a translucent craft: each frame it takes the roll the best run had
// at the tube's current distance. Its craft object shows only while it rides.
class GhostCraft : public Engine::Component {
    ENGINE_COMPONENT(GhostCraft)
public:
    static void Describe(Engine::TypeBuilder<GhostCraft>& type);
    static Engine::Ref<GhostCraft> instance;

    // The ghost's own craft object, a child of this one's (its mesh and translucent material).
    Engine::Ref<Engine::Transform> craft;
    // Distance of the craft from the tube's axis, as the player's own craft rides.
    float rideRadius = 8;

    void Ride(std::shared_ptr<const Replay> best);
    void Stop();
    [[nodiscard]] bool Riding() const { return best_ != nullptr; }
    // Metres the run is ahead of the best one (negative: behind) after the same number of steps, or
    // none between the best run's samples while it lasts: the tube moves by whole frames, so a blend of
    // two samples would read a run that rides exactly as the best one as up to a frame's distance off it.
    [[nodiscard]] std::optional<float> Gap(std::size_t steps, float distance) const;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Place(float distance);

    std::shared_ptr<const Replay> best_;
};

}  // namespace Halvex::Spiralrun
