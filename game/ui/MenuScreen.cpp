/*
 * Shows and hides a menu screen with two tweens, one for the group's alpha and one for the panel's
 * angle. Show and Hide first stop whatever transition is running, then either jump to the end
 * state for a fade of 0 or start both tweens. The alpha tween carries the completion work, so the
 * caller's callback hangs on it and not on the swing.
 */
#include "game/ui/MenuScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/tween/SimpleTweener.h"

namespace Halvex::Spiralrun {

using SimpleTween::SimpleTweener;

namespace {
// In degrees about X; at this angle the panel is seen from its edge and so is invisible.
constexpr float edgeOnAngle = 90.0f;
}

ENGINE_DEFINE_COMPONENT(MenuScreen)

void MenuScreen::Describe(Engine::TypeBuilder<MenuScreen>& type) {
    type.Name("Halvex.Spiralrun.MenuScreen").Field("defaultUIItem", &MenuScreen::defaultUIItem);
}

Engine::CanvasGroup* MenuScreen::CanvasGroup() const {
    return canvasGroup.Get();
}

void MenuScreen::OnCreate() {
    canvasGroup = gameObject()->GetComponent<Engine::CanvasGroup>();
    panelXfm = transform()->Find("Panel");
    // The screen starts transparent, so the first Show fades in from nothing.
    canvasGroup->alpha = 0;
}

void MenuScreen::OnDestroy() {
    StopTransition();
}

void MenuScreen::Show(float fade, TransitionDirection /*direction*/, SimpleTween::Callback callback) {
    // Hide leaves the object inactive, so it has to be switched on again before anything can be
    // seen.
    gameObject()->SetActive(true);
    // A hide still under way would otherwise keep lowering the alpha and deactivate the screen
    // when it completed.
    StopTransition();
    if (fade == 0.0f) {
        canvasGroup->alpha = 1;
        if (callback) callback();
    } else {
        // The fade starts from the alpha AlphaGetter reads, not from a fixed 0, so a screen caught
        // half hidden does not have to blink out first.
        alphaTween = SimpleTweener::AddTween<float>(AlphaGetter(), AlphaSetter(), 1.0f, fade)
                         ->OnCompleted(std::move(callback))
                         ->UseRealTime(true);
        SwingPanel(edgeOnAngle, 0.0f, fade);
    }
    // Runs as the fade begins, not at its end, so the player can navigate at once.
    FocusDefaultItem();
}

void MenuScreen::Hide(float fade, TransitionDirection /*direction*/, SimpleTween::Callback callback) {
    StopTransition();
    if (fade == 0.0f) {
        canvasGroup->alpha = 0;
        gameObject()->SetActive(false);
        if (callback) callback();
        return;
    }
    // The completion holds a Ref to the object instead of using this, because the screen may be
    // destroyed before the fade ends.
    Engine::Ref<Engine::GameObject> self = gameObject();
    alphaTween = SimpleTweener::AddTween<float>(AlphaGetter(), AlphaSetter(), 0.0f, fade)
                     ->OnCompleted([self, callback = std::move(callback)] {
                         // Deactivation comes before the callback, as in the immediate path, so
                         // the callback finds the screen already off.
                         if (self) self->SetActive(false);
                         if (callback) callback();
                     })
                     ->UseRealTime(true);
    SwingPanel(0.0f, edgeOnAngle, fade);
}

void MenuScreen::StopTransition() {
    SimpleTweener::RemoveTween(alphaTween);
    SimpleTweener::RemoveTween(rotationTween);
}

// The tweens reach the group through a Ref: a screen destroyed mid-fade is simply no longer written.
SimpleTween::Getter<float> MenuScreen::AlphaGetter() const {
    return [group = canvasGroup] { return group->alpha; };
}

SimpleTween::Setter<float> MenuScreen::AlphaSetter() const {
    return [group = canvasGroup](float alpha) {
        if (group) group->alpha = alpha;
    };
}

// From a constant start: the panel jumps to `fromX` and swings to `toX`.
void MenuScreen::SwingPanel(float fromX, float toX, float fade) {
    // A screen without a "Panel" child only fades.
    if (!panelXfm) return;
    Engine::Ref<Engine::Transform> panel = panelXfm;
    rotationTween = SimpleTweener::AddTween<Engine::Vector3>([fromX] { return Engine::Vector3(fromX, 0, 0); },
                                                             [panel](Engine::Vector3 angles) {
                                                                 if (panel) panel->localEulerAngles(angles);
                                                             },
                                                             Engine::Vector3(toX, 0, 0), fade)
                        ->UseRealTime(true);
}

void MenuScreen::FocusDefaultItem() {
    if (Engine::EventSystem* events = Engine::EventSystem::current()) {
        // With no default item this passes null, which clears the selection left by the previous
        // screen.
        events->SetSelectedGameObject(defaultUIItem.Get());
    }
}

}  // namespace Halvex::Spiralrun
