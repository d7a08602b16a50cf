#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/AxisKeys.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace Engine {

// What the player is doing this frame, as sampled at the frame's start.
class Input {
public:
    [[nodiscard]] static bool GetKey(Key key);
    // True in exactly one frame per press.
    [[nodiscard]] static bool GetKeyDown(Key key);
    [[nodiscard]] static bool GetKeyUp(Key key);
    [[nodiscard]] static bool anyKeyDown();
    // The key that went down this frame (the lowest-numbered when several did), or Key::None.
    [[nodiscard]] static Key GetFirstKeyDown();

    // "Horizontal" (arrows, A/D, gamepad stick) or "Vertical", eased; -1..1.
    [[nodiscard]] static float GetAxis(std::string_view axis);
    [[nodiscard]] static float GetAxisRaw(std::string_view axis);
    // The keys an axis listens to; they stay until the input module starts again.
    static void SetAxisKeys(std::string_view axis, const AxisKeys& keys);
    [[nodiscard]] static AxisKeys GetAxisKeys(std::string_view axis);

    // Pixels from the bottom-left corner; z is 0.
    [[nodiscard]] static Vector3 mousePosition();
    // 0 left, 1 right, 2 middle.
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);

    [[nodiscard]] static int touchCount();
    [[nodiscard]] static Touch GetTouch(int index);
    [[nodiscard]] static const std::vector<Touch>& touches();

    // Device acceleration in g; lying flat, face up, it reads (0, 0, -1).
    [[nodiscard]] static Vector3 acceleration();
};

}  // namespace Engine
