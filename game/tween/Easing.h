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

// In the header so the runner's per-tween step can inline the curve.
namespace EasingDetail {

// The kick rises over its first 30% and falls back over the remaining 70%.
constexpr float kickRise = 0.3f;
constexpr float kickFall = 0.7f;
constexpr float backScale = 2.7f;
constexpr float backOffset = 1.7f;

inline float Kick(float x) {
    if (x < kickRise) {
        const float u = 1.0f - x / kickRise;
        return 1.0f - u * u * u;
    }
    const float u = (x - kickRise) / kickFall;
    return 2.0f * u * u * u - 3.0f * u * u + 1.0f;
}

}  // namespace EasingDetail

// The curve's value at progress x (0..1). The Back curves overshoot; EaseKick returns to 0 at x = 1.
[[nodiscard]] inline float Evaluate(Easing ease, float x) {
    switch (ease) {
        case Easing::EaseIn:
            return x * x * x;
        case Easing::EaseOut: {
            const float u = 1.0f - x;
            return 1.0f - u * u * u;
        }
        case Easing::EaseInOut:
            return 3.0f * x * x - 2.0f * x * x * x;
        case Easing::EaseInBack:
            return x * x * (EasingDetail::backScale * x - EasingDetail::backOffset);
        case Easing::EaseOutBack: {
            const float u = x - 1.0f;
            return u * u * (EasingDetail::backScale * u + EasingDetail::backOffset) + 1.0f;
        }
        case Easing::EaseKick:
            return EasingDetail::Kick(x);
        case Easing::EaseLinear:
            break;
    }
    return x;
}

}  // namespace Halvex::SimpleTween
