#include "engine/ui/Button.h"

namespace Engine {

void Button::Describe(TypeBuilder<Button>& type) {
    type.Name("Button").Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
    OnClicked.Invoke();
}

}  // namespace Engine
