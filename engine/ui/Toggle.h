#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/ActionList.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Graphic;

// An on/off switch: a click or a submit flips it. Its check graphic shows while it is on. A change
// runs onValueChanged (entries whose method takes a bool and carry no argument receive the new
// value) and then the code listeners of OnValueChanged.
class Toggle : public Selectable {
    ENGINE_COMPONENT(Toggle)
public:
    static void Describe(TypeBuilder<Toggle>& type);

    Ref<Graphic> graphic;
    ActionList onValueChanged;
    Event<bool> OnValueChanged;

    [[nodiscard]] bool isOn() const { return isOn_; }
    // Sets the value and raises the change when it differs.
    void isOn(bool value);
    // Sets the value quietly (scene data, restoring a stored setting).
    void SetIsOnWithoutNotify(const bool& value);

    void OnPointerClick() override { Flip(); }
    void OnSubmit() override { Flip(); }
    void OnCreate() override { ShowCheck(); }

private:
    void Flip();
    void ShowCheck();
    void Notify();

    bool isOn_ = true;
};

}  // namespace Engine
