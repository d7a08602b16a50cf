#include "engine/ui/Selectable.h"

#include "engine/core/ColorCodec.h"
#include "engine/core/RefCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(Selectable)

void Selectable::Describe(TypeBuilder<Selectable>& type) {
    type.Name("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("selectedColor", &Selectable::selectedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Method("Select", &Selectable::Select);
}

bool Selectable::IsInteractable() const {
    return interactable && !IsDestroyed() && isActiveAndEnabled() &&
           CanvasGroup::StateAt(*gameObject()).interactable;
}

void Selectable::Select() {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter() {
    pointerInside_ = true;
}
void Selectable::OnPointerExit() {
    pointerInside_ = false;
}
void Selectable::OnPointerDown() {
    pointerDown_ = IsInteractable();
}
void Selectable::OnPointerUp() {
    pointerDown_ = false;
}
void Selectable::OnSelect() {
    selected_ = true;
}
void Selectable::OnDeselect() {
    selected_ = false;
}

void Selectable::OnDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
}

Color Selectable::StateColor() const {
    if (!IsInteractable()) return disabledColor;
    if (pointerDown_ && pointerInside_) return pressedColor;
    if (pointerInside_) return highlightedColor;
    if (selected_) return selectedColor;
    return normalColor;
}

Graphic* Selectable::TintTarget() const {
    if (Graphic* target = targetGraphic.Get()) return target;
    return GetComponent<Graphic>();
}

void Selectable::ApplyTints(const std::vector<Selectable*>& selectables) {
    // Parents first, so a control inside a switched-off one decides its own children's look.
    for (Selectable* selectable : selectables) selectable->FadeChildren();
    // Targets last: a graphic that is both a child and a target shows its own state.
    for (Selectable* selectable : selectables) {
        if (Graphic* target = selectable->TintTarget()) target->tint(selectable->StateColor());
    }
}

void Selectable::FadeChildren() const {
    // Only a control switched off itself fades its icon and caption: a group that is briefly not
    // interactable (a menu sliding in) tints the plates alone, or every caption would flicker.
    const Color childTint = interactable ? Color::White() : Color{1, 1, 1, disabledColor.a};
    const Graphic* target = TintTarget();
    for (Graphic* graphic : GetComponentsInChildren<Graphic>()) {
        if (graphic != target) graphic->tint(childTint);
    }
}

}  // namespace Engine
