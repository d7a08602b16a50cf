/*
 * Opening sends the menu screens away and activates the panel's object, which leads to OnEnable;
 * closing shows the return screen and deactivates the object, which leads to OnDisable. Those two
 * hooks keep the back key entry and the focus in step with the panel's visibility. `menuSystem`
 * must be set, as it is used without a test.
 */
#include "game/ui/MenuPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/RefCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/SoundManager.h"
#include "game/ui/BackKeyStack.h"
#include "game/ui/MenuSystem.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(MenuPanel)

void MenuPanel::Describe(Engine::TypeBuilder<MenuPanel>& type) {
    type.Name("Halvex.Spiralrun.MenuPanel")
        .Field("menuSystem", &MenuPanel::menuSystem)
        .Field("returnScreen", &MenuPanel::returnScreen)
        .Field("defaultUIItem", &MenuPanel::defaultUIItem)
        .Method("Open", &MenuPanel::Open)
        .Method("Close", &MenuPanel::Close);
}

void MenuPanel::Open() {
    Halvex::SoundManager::PlaySfx("ButtonPress");
    menuSystem->ExitAll(0.5f, nullptr);
    gameObject()->SetActive(true);
}

void MenuPanel::Close() {
    Halvex::SoundManager::PlaySfx("ButtonPress");
    PutAway();
}

void MenuPanel::PutAway() {
    menuSystem->ShowScreen(returnScreen.Get(), 0.5f, nullptr);
    // After the screen is back, so the focus can return to the button that opened the panel.
    gameObject()->SetActive(false);
}

void MenuPanel::OnBackKey() {
    Close();
}

void MenuPanel::OnEnable() {
    BackKeyStack::Open(*this, [this] { OnBackKey(); });
    if (Engine::EventSystem* events = Engine::EventSystem::current()) {
        // Remembered before the next line moves the selection, since OnDisable gives the focus
        // back to this object.
        openedFrom_ = events->currentSelectedGameObject();
        events->SetSelectedGameObject(defaultUIItem.Get());
    }
}

void MenuPanel::OnDisable() {
    BackKeyStack::Close(*this);
    Engine::EventSystem* events = Engine::EventSystem::current();
    // If the opener is gone or still hidden, the selection is left as it is.
    if (events != nullptr && openedFrom_ && openedFrom_->activeInHierarchy()) {
        events->SetSelectedGameObject(openedFrom_.Get());
    }
    openedFrom_ = nullptr;
}

}  // namespace Halvex::Spiralrun
