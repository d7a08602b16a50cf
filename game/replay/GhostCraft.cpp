/*
 * Shows the best run beside the current one by looking up, each frame, the recorded sample at the
 * tube's distance. Ride takes a replay and places the craft, OnUpdate moves it, and Stop drops the
 * replay and hides the craft, after which OnUpdate does nothing until Ride is called again.
 */
#include "game/replay/GhostCraft.h"

#include "engine/core/GameObject.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/player/GameStateQuery.h"
#include "game/world/LevelManager.h"

namespace Halvex::Spiralrun {

Engine::Ref<GhostCraft> GhostCraft::instance;

ENGINE_DEFINE_COMPONENT(GhostCraft)

void GhostCraft::Describe(Engine::TypeBuilder<GhostCraft>& type) {
    type.Name("Halvex.Spiralrun.GhostCraft")
        .Field("craft", &GhostCraft::craft)
        .Field("rideRadius", &GhostCraft::rideRadius);
}

void GhostCraft::OnCreate() {
    instance = this;
    Stop();
}

void GhostCraft::OnDestroy() {
    // A newer GhostCraft may already have taken `instance`; only its current holder clears it.
    if (instance.Get() == this) instance = nullptr;
}

void GhostCraft::Ride(std::shared_ptr<const Replay> best) {
    best_ = std::move(best);
    if (best_ && best_->track.empty()) best_.reset();
    if (best_) Place(0);
}

void GhostCraft::Stop() {
    best_.reset();
    if (craft) craft->gameObject()->SetActive(false);
}

std::optional<float> GhostCraft::Gap(std::size_t steps, float distance) const {
    if (!best_) return std::nullopt;
    // With a best run of 25 steps this answers after 0, 10 and 20 steps, then at every count from
    // 25 on.
    if (steps % Replay::trackInterval != 0 && steps < best_->Steps()) return std::nullopt;
    return distance - best_->DistanceAfter(steps);
}

void GhostCraft::OnUpdate() {
    if (!best_) return;
    if (GameStateQuery::CurrentState() == GameState::InMenus) {
        Stop();
        return;
    }
    const LevelManager* tube = LevelManager::instance.Get();
    Place(tube != nullptr ? tube->TotalDistance() : 0.0f);
}

void GhostCraft::Place(float distance) {
    if (!craft) return;
    // Past where the best run ended there is nothing left to show.
    const bool shown = distance <= best_->distance;
    craft->gameObject()->SetActive(shown);
    if (!shown) return;
    const Replay::Sample where = best_->At(distance);
    // The roll turns this object, and the craft, its child, sits off the axis, so it swings round
    // the tube.
    transform()->localEulerAngles({0, 0, where.rollDegrees});
    craft->localPosition({0, where.inside ? -rideRadius : rideRadius, 0});
}

}  // namespace Halvex::Spiralrun
