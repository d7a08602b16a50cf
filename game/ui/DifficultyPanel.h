#pragma once

#include "engine/reflect/TypeInfo.h"
#include "game/ui/MenuPanel.h"

namespace Halvex::Spiralrun {

// The difficulty choice that PLAY opens over the menus: easy, medium and hard, and today's daily
// course. A press starts the run on that course; the back key returns to the main menu.
class DifficultyPanel : public MenuPanel {
    ENGINE_COMPONENT(DifficultyPanel)
public:
    static void Describe(Engine::TypeBuilder<DifficultyPanel>& type);

    void EasyPressed();
    void MediumPressed();
    void HardPressed();
    // Today's course, the same for every player, at medium speed.
    void DailyPressed();

    // Without the button's sound: the back key is no press.
    void OnBackKey() override;
};

}  // namespace Halvex::Spiralrun
