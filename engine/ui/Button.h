#pragma once

#include "engine/core/Event.h"
#include "engine/scene/ActionList.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A pressable element: a click, or Enter, Space or the gamepad's A while it has the focus, runs
// the scene's onClick actions and then the code listeners of OnClicked.
class Button : public Selectable {
    ENGINE_COMPONENT(Button)
public:
    static void Describe(TypeBuilder<Button>& type);

    ActionList onClick;
    Event<> OnClicked;

    // Presses the button as a click would; nothing happens when it is not interactable.
    void Press();

    void OnPointerClick() override { Press(); }
    void OnSubmit() override { Press(); }
};

}  // namespace Engine
