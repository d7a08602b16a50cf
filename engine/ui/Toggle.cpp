/*
 * Holds an on/off value, shows it through the check graphic and announces changes. Clicks and
 * submits go through Flip and isOn to Notify, while the reflected property uses the quiet setter,
 * so writing it runs no actions.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/RefCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/ActionListCodec.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {
// Whether the entry's method takes a bool, so the toggle's value can be its argument.
bool TakesBool(const Action& action) {
    Object* target = action.target && action.target->alive ? action.target->target : nullptr;
    if (dynamic_cast<GameObject*>(target) != nullptr) return action.method == "SetActive";
    auto* component = dynamic_cast<Component*>(target);
    if (component == nullptr) return false;
    const MethodInfo* method = component->Type().FindMethod(action.method);
    return method != nullptr && method->argument == ArgumentKind::Bool;
}
}  // namespace

ENGINE_DEFINE_COMPONENT(Toggle)

void Toggle::Describe(TypeBuilder<Toggle>& type) {
    type.Name("Toggle")
        .Base<Selectable>()
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::isOn(bool value) {
    if (value == isOn_) return;
    // Stored before notifying, so a listener setting the same value again returns early.
    isOn_ = value;
    ShowCheck();
    Notify();
}

void Toggle::SetIsOnWithoutNotify(const bool& value) {
    isOn_ = value;
    ShowCheck();
}

void Toggle::Flip() {
    if (IsInteractable()) isOn(!isOn_);
}

void Toggle::ShowCheck() {
    if (Graphic* check = graphic.Get()) check->enabled(isOn_);
}

void Toggle::Notify() {
    // Works on a copy: an argument written into the stored list would no longer be empty, and the
    // next flip would resend the old value.
    ActionList actions = onValueChanged;
    for (Action& action : actions.actions) {
        if (std::holds_alternative<std::monostate>(action.argument) && TakesBool(action))
            action.argument = isOn_;
    }
    actions.Invoke();
    OnValueChanged.Invoke(isOn_);
}

}  // namespace Engine
