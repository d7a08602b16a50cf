/*
 * Shows a text popup by running two tween chains side by side, one for the canvas group's alpha
 * and one for the rotation about x. In each chain the completion of the inward tween starts the
 * outward one, with the display time as its delay. The two stored handles are moved on to the
 * current stage, so a new message or destruction can stop whichever is running. The showing flag
 * falls when the fade-out completes.
 */
#include "game/ui/InfoPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/tween/SimpleTweener.h"

namespace Halvex::Spiralrun {

using SimpleTween::Easing;
using SimpleTween::SimpleTweener;

namespace {
constexpr float awayAngle = -90.0f;
}

ENGINE_DEFINE_COMPONENT(InfoPopup)

void InfoPopup::Describe(Engine::TypeBuilder<InfoPopup>& type) {
    type.Name("Halvex.Spiralrun.InfoPopup");
}

void InfoPopup::OnStart() {
    canvasGroup = GetComponent<Engine::CanvasGroup>();
    text = GetComponentInChildren<Engine::Text>();
    canvasGroup->alpha = 0;
}

// The completion callbacks capture `this`, so both chains have to end with the popup.
void InfoPopup::OnDestroy() {
    SimpleTweener::RemoveTween(alphaTween);
    SimpleTweener::RemoveTween(rotationTween);
}

void InfoPopup::ShowMessage(const std::string& message, float duration, float fadeTime) {
    text->text = message;
    ShowPopup(duration, fadeTime);
}

void InfoPopup::ShowPopup(float duration, float fadeTime) {
    // Removal skips the callbacks, so the earlier message's exit cannot start over the new one.
    if (isShowing) {
        SimpleTweener::RemoveTween(alphaTween);
        SimpleTweener::RemoveTween(rotationTween);
    }
    isShowing = true;
    // Alpha continues from its present value, so a popup interrupted at 0.6 brightens from there.
    alphaTween = SimpleTweener::AddTween<float>(AlphaGetter(), AlphaSetter(), 1.0f, fadeTime)
                     ->OnCompleted([this, duration, fadeTime] { FadeOut(duration, fadeTime); });
    // The swing restarts at -90 degrees every time, unlike the alpha.
    rotationTween = SimpleTweener::AddTween<float>([] { return awayAngle; }, AngleSetter(), 0.0f, fadeTime)
                        ->Ease(Easing::EaseLinear)
                        ->OnCompleted([this, duration, fadeTime] { SwingOut(duration, fadeTime); });
}

void InfoPopup::FadeOut(float duration, float fadeTime) {
    alphaTween = SimpleTweener::AddTween<float>(AlphaGetter(), AlphaSetter(), 0.0f, fadeTime)
                     ->Delay(duration)
                     ->OnCompleted([this] { isShowing = false; });
}

void InfoPopup::SwingOut(float duration, float fadeTime) {
    rotationTween =
        SimpleTweener::AddTween<float>([this] { return AngleX(); }, AngleSetter(), awayAngle, fadeTime)
            ->Delay(duration)
            ->Ease(Easing::EaseLinear);
}

// Has no null check because AddTween reads the getter once, during the call; the group has to
// exist then.
SimpleTween::Getter<float> InfoPopup::AlphaGetter() const {
    return [group = canvasGroup] { return group->alpha; };
}

SimpleTween::Setter<float> InfoPopup::AlphaSetter() const {
    return [group = canvasGroup](float alpha) {
        if (group) group->alpha = alpha;
    };
}

SimpleTween::Setter<float> InfoPopup::AngleSetter() const {
    return [self = Engine::Ref<Engine::Transform>(transform())](float x) {
        if (self) self->localEulerAngles(Engine::Vector3(x, 0, 0));
    };
}

// Maps angles above 180 to their negative equivalent, so 270 becomes -90. Without this, a swing
// starting at 359 would travel almost a full turn to reach -90 instead of starting from -1.
float InfoPopup::AngleX() const {
    const float x = transform()->localEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
}

}  // namespace Halvex::Spiralrun
