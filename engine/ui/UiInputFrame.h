#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// Keys the interface reacts to, as pressed this frame (gamepad d-pad and stick arrive as arrows,
// the gamepad's A as GamepadSubmit).
enum class UiKey {
    Up,
    Down,
    Left,
    Right,
    Tab,
    BackTab,
    Enter,
    Space,
    GamepadSubmit,
    Backspace,
    Delete,
    Home,
    End
};

// One pointer (the mouse, or a touch) in screen pixels with the origin at the bottom-left.
struct UiPointer {
    int id = -1;
    Vector2 position{0, 0};
    bool pressed = false;   // went down this frame
    bool held = false;      // is down now
    bool released = false;  // went up this frame
    bool hovers = true;     // a mouse hovers; a touch exists only while it is down
};

// What the event system consumes in one frame.
struct UiInputFrame {
    std::vector<UiPointer> pointers;
    std::vector<UiKey> keys;
    std::string text;  // UTF-8 typed this frame
};

}  // namespace Engine
