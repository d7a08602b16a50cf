/*
 * Turns a frame of input into hover, press, click, focus and key calls on Selectables. OnUpdate
 * passes the frame to Process, which lays out the canvases, stores their roots in roots_, then
 * handles pointers and after them keys. Each pointer id has its own hovered and pressed state in
 * pointers_, while keys act on the single selected object, which a pointer press also changes.
 * Raycast, ModalRoot and Navigable read roots_ and so rely on Process having filled it; RaycastTop
 * does its own layout and can be called at other times.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "engine/core/ColorCodec.h"
#include "engine/core/RefCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiInputReader.h"

namespace Engine {

namespace {
std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// The selectable that handles events for a hit object: the nearest enabled one on it or above it.
Selectable* HandlerOf(GameObject* hit) {
    for (Transform* t = hit != nullptr ? hit->transform() : nullptr; t != nullptr; t = t->parent()) {
        for (Selectable* s : t->gameObject()->GetComponents<Selectable>()) {
            // Only enabled() is asked, so a control that is not interactable still catches the hit
            // instead of passing it to one above it.
            if (s->enabled()) return s;
        }
    }
    return nullptr;
}

// The midpoint of two opposite corners is the centre even when the rectangle is rotated or scaled.
Vector2 ScreenCenter(const Selectable& s) {
    const auto* rt = dynamic_cast<const RectTransform*>(s.transform());
    if (rt == nullptr) return Vector2(s.transform()->position());
    const auto corners = rt->GetWorldCorners();
    return Vector2(corners[0] + corners[2]) * 0.5f;
}

Vector2 DirectionOf(UiKey key) {
    switch (key) {
        case UiKey::Up:
            return {0, 1};
        case UiKey::Down:
            return {0, -1};
        case UiKey::Left:
            return {-1, 0};
        // Stands for Right: Navigate deals with Tab and BackTab before it asks for a direction.
        default:
            return {1, 0};
    }
}

// Canvases are searched topmost first, and each from its last-drawn element back.
GameObject* TopHit(const std::vector<Canvas*>& roots, std::vector<Canvas::Element>& elements,
                   const Vector2& point) {
    for (auto canvas = roots.rbegin(); canvas != roots.rend(); ++canvas) {
        // The caller's buffer is refilled for each canvas, so it holds only the elements of the
        // last one searched.
        elements.clear();
        (*canvas)->CollectElements(elements);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
            if (e->graphic->raycastTarget && e->group.blocksRaycasts && e->graphic->Contains(point)) {
                // The first blocking graphic ends the search even if no Selectable handles it, so
                // a plain backdrop shields the controls beneath it.
                return e->graphic->gameObject();
            }
        }
    }
    return nullptr;
}

bool IsArrow(UiKey key) {
    return key == UiKey::Up || key == UiKey::Down || key == UiKey::Left || key == UiKey::Right;
}
}  // namespace

ENGINE_DEFINE_COMPONENT(EventSystem)

void EventSystem::Describe(TypeBuilder<EventSystem>& type) {
    type.Name("EventSystem")
        .Order(-1000)
        .Field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject)
        .Field("focusColor", &EventSystem::focusColor)
        .Field("focusWidth", &EventSystem::focusWidth);
}

EventSystem* EventSystem::current() {
    auto& systems = EnabledSystems();
    // The system enabled earliest among those still enabled is the current one.
    return systems.empty() ? nullptr : systems.front();
}

void EventSystem::OnEnable() {
    EnabledSystems().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(EnabledSystems(), this);
    // Controls still held or hovered get their OnPointerUp and OnPointerExit before the state is
    // dropped, so none stays stuck in a pressed look.
    for (auto& [id, state] : pointers_) Forget(state);
    pointers_.clear();
}

void EventSystem::OnStart() {
    if (GameObject* first = firstSelectedGameObject.Get()) SetSelectedGameObject(first);
}

void EventSystem::OnUpdate() {
    Process(UiInputReader::Read());
}

GameObject* EventSystem::currentSelectedGameObject() const {
    return selected_.Get();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* previous = selected_.Get();
    if (previous == object) return;
    // Stored before the callbacks, so a listener that asks for the selection already sees the new
    // object. Null clears the selection.
    selected_ = object;
    if (previous != nullptr) {
        for (Selectable* s : previous->GetComponents<Selectable>()) s->OnDeselect();
    }
    if (object != nullptr) {
        for (Selectable* s : object->GetComponents<Selectable>()) s->OnSelect();
    }
}

void EventSystem::Process(const UiInputFrame& frame) {
    // Layout comes first so that hits are tested against rectangles for the present screen size.
    // Pointers precede keys, so a press that moves the focus decides where this frame's keys go.
    Canvas::LayoutAll();
    roots_ = Canvas::Roots();
    std::set<int> present;
    for (const UiPointer& pointer : frame.pointers) {
        present.insert(pointer.id);
        ProcessPointer(pointer);
    }
    // An id missing from this frame belongs to a pointer that has vanished, such as a lifted or
    // cancelled touch.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        Forget(it->second);
        it = pointers_.erase(it);
    }
    ProcessKeys(frame.keys, frame.text);
}

GameObject* EventSystem::RaycastTop(const Vector2& screenPoint) {
    Canvas::LayoutAll();
    std::vector<Canvas::Element> elements;
    return TopHit(Canvas::Roots(), elements, screenPoint);
}

GameObject* EventSystem::Raycast(const Vector2& screenPoint) {
    return TopHit(roots_, elements_, screenPoint);
}

void EventSystem::ProcessPointer(const UiPointer& pointer) {
    PointerState& state = pointers_[pointer.id];
    Selectable* target = HandlerOf(Raycast(pointer.position));
    // A touch hovers only while it is down; in a frame that merely releases it, the target is null
    // here and the hover ends.
    Hover(state, pointer.hovers || pointer.held || pointer.pressed ? target : nullptr);
    if (pointer.pressed) {
        focusShown_ = false;
        state.pressed = target;
        if (target != nullptr) target->OnPointerDown();
        // Pressing empty space or a control that is not interactable clears the selection.
        SetSelectedGameObject(target != nullptr && target->IsInteractable() ? target->gameObject() : nullptr);
    }
    if (pointer.released) {
        Selectable* pressed = state.pressed.Get();
        state.pressed = nullptr;
        if (pressed != nullptr) {
            pressed->OnPointerUp();
            // A click needs the release to land on the control that took the press; dragging off
            // and back still counts. Press and release in one frame also click, because the press
            // is handled first.
            if (pressed == target) pressed->OnPointerClick();
        }
        if (!pointer.hovers) Hover(state, nullptr);
    }
}

// A pointer that is gone (a cancelled touch) lets go without clicking.
void EventSystem::Forget(PointerState& state) {
    if (Selectable* pressed = state.pressed.Get()) pressed->OnPointerUp();
    state.pressed = nullptr;
    Hover(state, nullptr);
}

void EventSystem::Hover(PointerState& state, Selectable* target) {
    Selectable* previous = state.hovered.Get();
    if (previous == target) return;
    // The new state is stored before the calls, and the old control hears its exit before the new
    // one hears its enter.
    state.hovered = target;
    if (previous != nullptr) previous->OnPointerExit();
    if (target != nullptr) target->OnPointerEnter();
}

Selectable* EventSystem::SelectedSelectable() const {
    GameObject* object = selected_.Get();
    // The selection itself is kept while its object is inactive, so the focus works again once the
    // object returns.
    if (object == nullptr || !object->activeInHierarchy()) return nullptr;
    for (Selectable* s : object->GetComponents<Selectable>()) {
        if (s->IsInteractable()) return s;
    }
    return nullptr;
}

Canvas* EventSystem::ModalRoot() const {
    for (auto canvas = roots_.rbegin(); canvas != roots_.rend(); ++canvas) {
        if ((*canvas)->modal) return *canvas;
    }
    return nullptr;
}

// A focus outside the topmost modal canvas counts as none, though it stays selected and regains
// the keys when the dialog closes.
Selectable* EventSystem::KeyTarget() const {
    Selectable* focused = SelectedSelectable();
    const Canvas* modal = ModalRoot();
    if (focused == nullptr || modal == nullptr || focused->transform()->IsChildOf(modal->transform()))
        return focused;
    return nullptr;
}

void EventSystem::ProcessKeys(const std::vector<UiKey>& keys, const std::string& text) {
    // Text goes out before the keys, so characters typed in the same frame as a Tab reach the
    // control that had the focus.
    if (Selectable* focused = KeyTarget(); focused != nullptr && !text.empty()) focused->OnTextInput(text);
    for (UiKey key : keys) {
        // Looked up again for each key, since the one before may have moved the focus or closed a
        // dialog. A control that returns true from OnKey uses the key up, and it neither navigates
        // nor submits.
        Selectable* focused = KeyTarget();
        if (focused != nullptr && focused->OnKey(key)) continue;
        if (IsArrow(key) || key == UiKey::Tab || key == UiKey::BackTab) {
            focusShown_ = true;
            Navigate(key);
        } else if (key == UiKey::Enter || key == UiKey::Space || key == UiKey::GamepadSubmit) {
            Submit();
        }
    }
}

// Topmost canvas first, which also sets the Tab order. With a modal canvas the list may be empty;
// it never falls back to the canvases below.
std::vector<Selectable*> EventSystem::Navigable() const {
    std::vector<Selectable*> found;
    const auto take = [&found](const Canvas& canvas) {
        for (Selectable* s : canvas.GetComponentsInChildren<Selectable>()) {
            if (s->IsInteractable()) found.push_back(s);
        }
    };
    if (const Canvas* modal = ModalRoot()) {
        take(*modal);
        return found;
    }
    for (auto canvas = roots_.rbegin(); canvas != roots_.rend(); ++canvas) take(**canvas);
    return found;
}

void EventSystem::Navigate(UiKey key) {
    const std::vector<Selectable*> candidates = Navigable();
    if (candidates.empty()) return;
    Selectable* from = KeyTarget();
    const auto at = std::find(candidates.begin(), candidates.end(), from);
    // Without a usable focus, the first key only brings it to the first candidate and does not
    // move on from there.
    if (from == nullptr || at == candidates.end()) {
        candidates.front()->Select();
        return;
    }
    if (key == UiKey::Tab || key == UiKey::BackTab) {
        const auto count = static_cast<std::ptrdiff_t>(candidates.size());
        // BackTab steps forward by count - 1 to keep the remainder from going negative: from index
        // 0 of 4, (0 + 3) % 4 gives 3, the last one.
        const std::ptrdiff_t step = key == UiKey::Tab ? 1 : count - 1;
        candidates[static_cast<std::size_t>((at - candidates.begin() + step) % count)]->Select();
        return;
    }
    // The nearest candidate in the direction, favouring those straight ahead.
    const Vector2 direction = DirectionOf(key);
    const Vector2 origin = ScreenCenter(*from);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* candidate : candidates) {
        if (candidate == from) continue;
        const Vector2 offset = ScreenCenter(*candidate) - origin;
        const float along = glm::dot(offset, direction);
        // Drops candidates behind or exactly sideways, and any with the same centre, whose zero
        // offset would divide by zero below.
        if (along <= 0) continue;
        // This is the cosine of the angle divided by the distance. Going right, an offset of (100,
        // 0) scores 0.01 and (60, 60) about 0.0083, so the one straight ahead wins although it is
        // farther away.
        const float score = along / glm::dot(offset, offset);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    // With nothing in that direction the focus stays where it is; arrows do not wrap around as Tab
    // does.
    if (best != nullptr) best->Select();
}

void EventSystem::Submit() {
    // Goes through KeyTarget rather than the raw selection, so Enter cannot press a control
    // beneath an open dialog.
    if (Selectable* focused = KeyTarget()) focused->OnSubmit();
}

}  // namespace Engine
