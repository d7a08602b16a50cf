#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/tween/Tween.h"
#include "game/ui/MenuScreen.h"

namespace Halvex::Spiralrun {

class HUD;

// Knows every menu screen of the scene by its object's name and keeps the history of the screens
// shown; the top is the current screen. Changing screens hides the current one before the next
// one shows.
class MenuSystem : public Engine::Component {
    ENGINE_COMPONENT(MenuSystem)
public:
    static void Describe(Engine::TypeBuilder<MenuSystem>& type);

    std::map<std::string, Engine::Ref<MenuScreen>, std::less<>> screens;
    // The same screen may stand in it more than once.
    std::vector<Engine::Ref<MenuScreen>> screenHistory;
    // The scene's HUD, found at creation.
    Engine::Ref<Spiralrun::HUD> hud;

    // The top of the history, or null when it is empty.
    [[nodiscard]] MenuScreen* CurrentScreen() const;
    [[nodiscard]] Spiralrun::HUD* HUD() const;

    void OnCreate() override;
    void OnStart() override;

    // The screen entered under `name`; throws std::out_of_range for a name no screen carries.
    [[nodiscard]] MenuScreen* GetScreen(std::string_view name) const;
    // Hides the current screen, then shows `screen`: 2 × `fade` seconds in all.
    void ShowScreen(MenuScreen* screen, float fade, SimpleTween::Callback callback);
    // Hides the current screen and shows the one below it again; nothing on an empty history.
    void GoBack(float fade, SimpleTween::Callback callback);
    // Hides the current screen and forgets the history; nothing on an empty history.
    void ExitAll(float fade, SimpleTween::Callback callback);

private:
    [[nodiscard]] std::vector<MenuScreen*> ActiveScreens() const;
};

}  // namespace Halvex::Spiralrun
