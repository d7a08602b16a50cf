#pragma once

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/ActionList.h"
#include "engine/ui/Selectable.h"

namespace Halvex::Spiralrun {

// A focusable setting changed in steps, such as a volume: while it has the interface focus, Left
// and Right (arrows, the gamepad's d-pad and stick) step it down and up instead of moving the
// focus. Its − and + buttons serve the pointer.
class StepperControl : public Engine::Selectable {
    ENGINE_COMPONENT(StepperControl)
public:
    static void Describe(Engine::TypeBuilder<StepperControl>& type);

    Engine::ActionList onStepDown;
    Engine::ActionList onStepUp;

    bool OnKey(Engine::UiKey key) override;
};

}  // namespace Halvex::Spiralrun
