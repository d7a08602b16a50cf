/*
 * Describes the button's members to the type system and implements Press, the path that clicks and
 * submits share.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/ActionListCodec.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(Button)

void Button::Describe(TypeBuilder<Button>& type) {
    type.Name("Button").Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

void Button::Press() {
    // Tested here because the click and submit handlers call Press unconditionally.
    if (!IsInteractable()) return;
    onClick.Invoke();
    OnClicked.Invoke();
}

}  // namespace Engine
