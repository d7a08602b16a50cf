/*
 * Turns the left and right keys into calls of two action lists. True tells the caller that the key
 * was used up; another key, or a control that is not interactable, gives false and runs no action.
 */
#include "game/ui/StepperControl.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/ActionListCodec.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(StepperControl)

void StepperControl::Describe(Engine::TypeBuilder<StepperControl>& type) {
    type.Name("Halvex.Spiralrun.StepperControl")
        .Base<Engine::Selectable>()
        .Field("onStepDown", &StepperControl::onStepDown)
        .Field("onStepUp", &StepperControl::onStepUp);
}

bool StepperControl::OnKey(Engine::UiKey key) {
    if (!IsInteractable()) return false;
    if (key == Engine::UiKey::Left) {
        onStepDown.Invoke();
        return true;
    }
    if (key == Engine::UiKey::Right) {
        onStepUp.Invoke();
        return true;
    }
    return false;
}

}  // namespace Halvex::Spiralrun
