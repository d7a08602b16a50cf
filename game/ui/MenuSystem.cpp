/*
 * Moves the player between full-screen menus along a history whose top is the current screen. Each
 * change updates the history at once and only then starts a fade, so CurrentScreen already names
 * the destination while the old screen is fading out. The two fades are chained through the hide
 * callback, and the caller's callback is passed on to the last of them.
 */
#include "game/ui/MenuSystem.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/ui/HUD.h"

namespace Halvex::Spiralrun {

using Direction = MenuScreen::TransitionDirection;

ENGINE_DEFINE_COMPONENT(MenuSystem)

void MenuSystem::Describe(Engine::TypeBuilder<MenuSystem>& type) {
    type.Name("Halvex.Spiralrun.MenuSystem");
}

MenuScreen* MenuSystem::CurrentScreen() const {
    return screenHistory.empty() ? nullptr : screenHistory.back().Get();
}

Spiralrun::HUD* MenuSystem::HUD() const {
    return hud.Get();
}

std::vector<MenuScreen*> MenuSystem::ActiveScreens() const {
    return gameObject()->scene()->FindObjectsOfType<MenuScreen>();
}

void MenuSystem::OnCreate() {
    // Should two screens' objects share a name, the later one found takes the entry.
    for (MenuScreen* screen : ActiveScreens()) screens.insert_or_assign(screen->gameObject()->name(), screen);
    hud = gameObject()->scene()->FindObjectOfType<Spiralrun::HUD>(true);
}

// Every screen but the current one starts hidden, so a screen shown before this runs stays up.
void MenuSystem::OnStart() {
    MenuScreen* current = CurrentScreen();
    for (MenuScreen* screen : ActiveScreens()) {
        if (screen != current) screen->gameObject()->SetActive(false);
    }
}

MenuScreen* MenuSystem::GetScreen(std::string_view name) const {
    const auto found = screens.find(name);
    if (found == screens.end()) throw std::out_of_range("no menu screen named '" + std::string(name) + "'");
    return found->second.Get();
}

void MenuSystem::ShowScreen(MenuScreen* screen, float fade, SimpleTween::Callback callback) {
    if (screen == nullptr) {
        // The history stays untouched and the callback does not run.
        Engine::Log::Warning("Attempting to show null Menu Screen");
        return;
    }
    MenuScreen* previous = CurrentScreen();
    screenHistory.emplace_back(screen);
    if (previous == nullptr) {
        screen->Show(fade, Direction::Forward, std::move(callback));
        return;
    }
    Engine::Ref<MenuScreen> next = screen;
    // The next screen may be destroyed during the fade-out, so it is held by reference and tested;
    // if it is gone, the caller's callback does not run either.
    previous->Hide(fade, Direction::Forward, [next, fade, callback = std::move(callback)] {
        if (next) next->Show(fade, Direction::Forward, callback);
    });
}

void MenuSystem::GoBack(float fade, SimpleTween::Callback callback) {
    if (screenHistory.empty()) return;
    Engine::Ref<MenuScreen> leaving = screenHistory.back();
    // Popping first makes CurrentScreen yield the screen below: with two entries, the second
    // leaves and the first shows. With one entry, nothing is shown and the callback follows the
    // fade-out.
    screenHistory.pop_back();
    MenuScreen* previous = CurrentScreen();
    if (previous == nullptr) {
        leaving->Hide(fade, Direction::Back, std::move(callback));
        return;
    }
    Engine::Ref<MenuScreen> back = previous;
    leaving->Hide(fade, Direction::Back, [back, fade, callback = std::move(callback)] {
        if (back) back->Show(fade, Direction::Back, callback);
    });
}

void MenuSystem::ExitAll(float fade, SimpleTween::Callback callback) {
    if (screenHistory.empty()) return;
    Engine::Ref<MenuScreen> top = screenHistory.back();
    // The reference was copied first, because clearing destroys the entries. Only the top needs
    // hiding, as ShowScreen hid those below it.
    screenHistory.clear();
    top->Hide(fade, Direction::Back, std::move(callback));
}

}  // namespace Halvex::Spiralrun
