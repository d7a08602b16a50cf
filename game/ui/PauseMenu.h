#pragma once

#include "engine/reflect/TypeInfo.h"
#include "game/ui/MenuScreen.h"

namespace Halvex::Spiralrun {

// The pause menu, shown over the stopped run: RESUME counts the run back in, QUIT leaves it for the
// menus.
class PauseMenu : public MenuScreen {
    ENGINE_COMPONENT(PauseMenu)
public:
    static void Describe(Engine::TypeBuilder<PauseMenu>& type);

    void ResumeGame();
    void QuitGame();
};

}  // namespace Halvex::Spiralrun
