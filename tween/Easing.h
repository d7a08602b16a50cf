#pragma once

namespace Halvex::SimpleTween {

// Easing curves by number; any number outside the named ones eases linearly.
enum class Easing : int {
    EaseLinear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
    EaseInBack = 4,
    EaseOutBack = 5,
    EaseKick = 6,
};

// The curve's value at progress x (0..1). The Back curves overshoot; EaseKick returns to 0 at x = 1.
[[nodiscard]] float Evaluate(Easing ease, float x);

}  // namespace Halvex::SimpleTween
