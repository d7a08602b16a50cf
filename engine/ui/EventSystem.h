#pragma once

#include <map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInputFrame.h"

namespace Engine {

class Selectable;

// Routes pointers and keys to the interface. The selected object is the interface focus: arrows,
// Tab and the gamepad move it, Enter, Space and the gamepad's A submit it, and text goes to a
// focused input field. Pointer and touch hits reach the topmost raycast target whose groups block
// raycasts; its nearest selectable receives the events and decides by being interactable. While
// the keys or the gamepad lead, the focused control is drawn with a ring, on every canvas.
class EventSystem : public Component {
    ENGINE_COMPONENT(EventSystem)
public:
    static void Describe(TypeBuilder<EventSystem>& type);

    // Receives the focus when the system starts.
    Ref<GameObject> firstSelectedGameObject;
    // The ring around the focused control, `focusWidth` canvas pixels wide.
    Color focusColor{1.0f, 0.84f, 0.31f, 1};
    float focusWidth = 6;

    // The enabled event system, or null.
    [[nodiscard]] static EventSystem* current();

    [[nodiscard]] GameObject* currentSelectedGameObject() const;
    // Moves the focus; null clears it. The old selectable is told first, then the new one.
    void SetSelectedGameObject(GameObject* object);
    // The focus is the player's to see: it last moved by a key or the gamepad, not by the pointer.
    [[nodiscard]] bool FocusShown() const { return focusShown_; }
    // The focused control, when it can take a key now (active, interactable); else null.
    [[nodiscard]] Selectable* SelectedSelectable() const;

    // Delivers one frame of input.
    void Process(const UiInputFrame& frame);
    // The object of the topmost raycast target under a screen point, or null.
    [[nodiscard]] static GameObject* RaycastTop(const Vector2& screenPoint);

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    // Reads this frame's Input and delivers it.
    void OnUpdate() override;

private:
    struct PointerState {
        Ref<Selectable> hovered;
        Ref<Selectable> pressed;
    };

    [[nodiscard]] GameObject* Raycast(const Vector2& screenPoint);
    void ProcessPointer(const UiPointer& pointer);
    void Forget(PointerState& state);
    void Hover(PointerState& state, Selectable* target);
    void ProcessKeys(const std::vector<UiKey>& keys, const std::string& text);
    void Navigate(UiKey key);
    void Submit();
    [[nodiscard]] std::vector<Selectable*> Navigable() const;
    // The topmost modal root canvas of the frame, or null.
    [[nodiscard]] Canvas* ModalRoot() const;
    // The focused control when the keys may reach it: not under an open dialog.
    [[nodiscard]] Selectable* KeyTarget() const;

    Ref<GameObject> selected_;
    bool focusShown_ = false;
    std::map<int, PointerState> pointers_;
    std::vector<Canvas::Element> elements_;  // the frame's raycast targets, reused
    std::vector<Canvas*> roots_;
};

}  // namespace Engine
