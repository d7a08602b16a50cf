#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/ui/MenuScreen.h"

namespace Engine {
class CanvasGroup;
class Text;
class Transform;
}  // namespace Engine

namespace Halvex::Spiralrun {

// The game-over screen. Reached going forward it picks the normal view (the
// run's distance and the record to beat) or, when the run set the record, the
// new-record view, and counts the numbers up from zero, each kicking when it
// arrives. Reached going back it stays as it was.
class RestartMenu : public MenuScreen {
    ENGINE_COMPONENT(RestartMenu)
public:
    static void Describe(Engine::TypeBuilder<RestartMenu>& type);

    Engine::Ref<Engine::CanvasGroup> normalScreen;
    Engine::Ref<Engine::CanvasGroup> newRecordScreen;
    Engine::Ref<Engine::Text> distanceText;
    Engine::Ref<Engine::Text> oldRecordText;
    Engine::Ref<Engine::Text> newRecordText;

    // The buttons: a rewarded video to continue the run, or back to the main menu.
    void ContinueWithAdvert();
    void OnShowMainMenu();

    void OnCreate() override;
    void Show(float fade, TransitionDirection direction, SimpleTween::Callback callback) override;

    // A counted value as shown: rounded up to a whole number of metres, so 9.01
    // reads "10m".
    [[nodiscard]] static std::string FormatMeters(float value);

private:
    void ShowNewRecord(float record);
    void ShowDistanceAndRecord(float distance, float record);
    static void CountUp(const Engine::Ref<Engine::Text>& text, float to, float delay, float kickTime);
    // Swells the item's scale by `amount` and lets it return over `time` seconds
    // of game time.
    static void KickItem(const Engine::Ref<Engine::Transform>& item, float amount, float time);
};

}  // namespace Halvex::Spiralrun
