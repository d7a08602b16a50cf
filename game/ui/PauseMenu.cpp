/*
 * Registers the pause menu's resume and quit actions by name and passes each to whoever serves
 * RunControl; while nobody does, Current throws.
 */
#include "game/ui/PauseMenu.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/ui/RunControl.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(PauseMenu)

void PauseMenu::Describe(Engine::TypeBuilder<PauseMenu>& type) {
    type.Name("Halvex.Spiralrun.PauseMenu")
        .Base<MenuScreen>()
        .Method("ResumeGame", &PauseMenu::ResumeGame)
        .Method("QuitGame", &PauseMenu::QuitGame);
}

void PauseMenu::ResumeGame() {
    RunControl::Current().ResumeGame();
}

void PauseMenu::QuitGame() {
    RunControl::Current().QuitGame();
}

}  // namespace Halvex::Spiralrun
