/*
 * Stops generation when a gate is created during play and resumes it when the gate is applied, so
 * no tube is laid beyond the gate meanwhile.
 */
#include "game/world/SectionBreak.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/player/GameStateQuery.h"
#include "game/player/PlayerControl.h"
#include "game/world/LevelManager.h"

namespace Halvex::Spiralrun {

Engine::Event<const std::string&> SectionBreak::OnSectionPassed;

ENGINE_DEFINE_COMPONENT(SectionBreak)

void SectionBreak::Describe(Engine::TypeBuilder<SectionBreak>& type) {
    type.Name("Halvex.Spiralrun.SectionBreak")
        .Base<Interactable>()
        .Field("increaseFactor", &SectionBreak::increaseFactor)
        .Field("message", &SectionBreak::message);
}

void SectionBreak::OnCreate() {
    if (GameStateQuery::CurrentState() == GameState::Playing) LevelManager::EnableGeneration(false);
}

void SectionBreak::Apply() {
    LevelManager::EnableGeneration(true);
    PlayerControl& craft = LevelManager::instance->player.Require();
    // The factor multiplies the current value, so gates compound: two of 1.5 give 2.25. The speed
    // changes before the event, so listeners already see the new one.
    craft.SpeedMultiplier(increaseFactor * craft.SpeedMultiplier());
    OnSectionPassed.Invoke(message);
}

}  // namespace Halvex::Spiralrun
