/*
 * Polls Input and drains the typed-text buffer into one value that describes the frame. Pointers
 * come from the touches, or from the mouse when no touch exists. Draining empties the shared text
 * buffer, so a second read in the same frame would miss the text the first one took.
 */
#include "engine/ui/UiInputReader.h"

#include <array>
#include <utility>

#include "engine/input/Input.h"
#include "engine/ui/UiTextInput.h"

namespace Engine {

namespace {
constexpr int mousePointerId = -1;

void ReadKeys(UiInputFrame& frame) {
    static constexpr std::array<std::pair<Key, UiKey>, 11> table{{
        {Key::UpArrow, UiKey::Up},
        {Key::DownArrow, UiKey::Down},
        {Key::LeftArrow, UiKey::Left},
        {Key::RightArrow, UiKey::Right},
        {Key::Return, UiKey::Enter},
        {Key::KeypadEnter, UiKey::Enter},
        {Key::Space, UiKey::Space},
        {Key::Backspace, UiKey::Backspace},
        {Key::Delete, UiKey::Delete},
        {Key::Home, UiKey::Home},
        {Key::End, UiKey::End},
    }};
    // Keys are queued in table order, with Tab after them, not in the order they were pressed.
    for (const auto& [key, uiKey] : table) {
        if (Input::GetKeyDown(key)) frame.keys.push_back(uiKey);
    }
    if (Input::GetKeyDown(Key::Tab)) {
        const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
        frame.keys.push_back(shift ? UiKey::BackTab : UiKey::Tab);
    }
}

void ReadPointers(UiInputFrame& frame) {
    for (const Touch& touch : Input::touches()) {
        // A cancelled touch is reported as neither held nor released, so it ends without counting
        // as a lift.
        const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        frame.pointers.push_back({touch.fingerId, touch.position, touch.phase == TouchPhase::Began, !ended,
                                  touch.phase == TouchPhase::Ended, false});
    }
    // With no touches the mouse is added even when idle, so a frame carries at least one pointer.
    if (!frame.pointers.empty()) return;
    const Vector3 mouse = Input::mousePosition();
    frame.pointers.push_back({mousePointerId, Vector2(mouse), Input::GetMouseButtonDown(0),
                              Input::GetMouseButton(0), Input::GetMouseButtonUp(0), true});
}
}  // namespace

UiInputFrame UiInputReader::Read() {
    UiInputFrame frame;
    ReadPointers(frame);
    ReadKeys(frame);
    frame.text = UiTextInput::Drain();
    return frame;
}

}  // namespace Engine
