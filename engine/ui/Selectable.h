#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/UiInputFrame.h"

namespace Engine {

class Graphic;

// An element the pointer and the interface focus can reach. It tints its target graphic by state
// (normal, highlighted, pressed, selected, disabled); switched off, its other graphics (icon,
// caption) are drawn at the disabled alpha too, so the whole control reads as off. Not
// interactable, or inside a group that is not, it still catches the pointer but ignores it.
class Selectable : public Component {
    ENGINE_COMPONENT(Selectable)
public:
    static void Describe(TypeBuilder<Selectable>& type);

    bool interactable = true;
    // Tinted by state; the Graphic on this object when not set.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Enabled, active, interactable itself and allowed by every group above it.
    [[nodiscard]] bool IsInteractable() const;
    // Gives this element the interface focus.
    void Select();
    [[nodiscard]] bool IsPointerInside() const { return pointerInside_; }
    [[nodiscard]] bool IsPressed() const { return pointerDown_; }
    [[nodiscard]] bool IsSelected() const { return selected_; }

    // Events the event system delivers.
    virtual void OnPointerEnter();
    virtual void OnPointerExit();
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnPointerClick() {}
    virtual void OnSubmit() {}
    virtual void OnSelect();
    virtual void OnDeselect();
    // Keys and text while focused; true when the key was used here (an input field's caret keys),
    // so it does not also move the focus.
    virtual bool OnKey(UiKey /*key*/) { return false; }
    virtual void OnTextInput(const std::string& /*text*/) {}

    void OnDisable() override;

    // Writes every selectable's state colour into its target graphic (once per frame, before drawing).
    static void ApplyTints(const std::vector<Selectable*>& selectables);
    [[nodiscard]] Color StateColor() const;

private:
    [[nodiscard]] Graphic* TintTarget() const;
    void FadeChildren() const;

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
};

}  // namespace Engine
