#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Halvex::Spiralrun {

class MenuScreen;
class MenuSystem;

// A panel that stands in for the menu screens while it is up (the settings, the leaderboard):
// opening it puts the menus away and gives its default item the focus; its close button or the back
// key brings `returnScreen` back and the focus to where it was.
class MenuPanel : public Engine::Component {
    ENGINE_COMPONENT(MenuPanel)
public:
    static void Describe(Engine::TypeBuilder<MenuPanel>& type);

    Engine::Ref<MenuSystem> menuSystem;
    // Shown again when the panel closes.
    Engine::Ref<MenuScreen> returnScreen;
    // Receives the interface focus when the panel opens.
    Engine::Ref<Engine::GameObject> defaultUIItem;

    void Open();
    void Close();
    // The back key while the panel is up: closes it, unless the panel has a use for the key.
    virtual void OnBackKey();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Closes without the button's sound.
    void PutAway();

private:
    Engine::Ref<Engine::GameObject> openedFrom_;
};

}  // namespace Halvex::Spiralrun
