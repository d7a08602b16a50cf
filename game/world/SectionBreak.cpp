#include "game/world/SectionBreak.h"

#include "engine/scene/TypeRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunStatistics.h"
#include "game/player/PlayerControl.h"
#include "game/world/LevelManager.h"

namespace Halvex::Spiralrun {

void SectionBreak::Describe(Engine::TypeBuilder<SectionBreak>& type) {
    type.Name("Halvex.Spiralrun.SectionBreak")
        .Base<Interactable>()
        .Field("increaseFactor", &SectionBreak::increaseFactor)
        .Field("message", &SectionBreak::message);
}

void SectionBreak::OnCreate() {
    if (GameManager::CurrentState() == GameState::Playing) GameManager::LevelManager()->EnableGeneration(false);
}

void SectionBreak::Apply() {
    GameManager::LevelManager()->EnableGeneration(true);
    PlayerControl& craft = *GameManager::Player();
    craft.SpeedMultiplier(increaseFactor * craft.SpeedMultiplier());
    if (!message.empty()) GameManager::ShowInfo(message);
    ++RunStatistics::Instance().sectionsPassed;
}

}  // namespace Halvex::Spiralrun

ENGINE_REGISTER_TYPE(Halvex::Spiralrun::SectionBreak)
