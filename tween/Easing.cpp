/*
 * Maps progress to an eased value with one small polynomial per curve, keeping no state and
 * leaving x unclamped. Evaluate picks the curve, and the kick has a two-piece helper.
 */
#include "tween/Easing.h"

namespace Halvex::SimpleTween {

namespace {

// The kick rises over its first 30% and falls back over the remaining 70%.
constexpr float kickRise = 0.3f;
constexpr float kickFall = 0.7f;
// Scale minus offset must stay 1, so that the Back curves start at 0 and end at 1.
constexpr float backScale = 2.7f;
constexpr float backOffset = 1.7f;

float Kick(float x) {
    if (x < kickRise) {
        const float u = 1.0f - x / kickRise;
        return 1.0f - u * u * u;
    }
    // Both pieces equal 1 at x = 0.3; at x = 0.65, u is 0.5 and the result 0.5.
    const float u = (x - kickRise) / kickFall;
    return 2.0f * u * u * u - 3.0f * u * u + 1.0f;
}

}  // namespace

float Evaluate(Easing ease, float x) {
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
            // Dips below zero first: x = 0.5 gives 0.25 * (1.35 - 1.7) = -0.0875.
            return x * x * (backScale * x - backOffset);
        case Easing::EaseOutBack: {
            const float u = x - 1.0f;
            return u * u * (backScale * u + backOffset) + 1.0f;
        }
        case Easing::EaseKick:
            return Kick(x);
        case Easing::EaseLinear:
            break;
    }
    return x;
}

}  // namespace Halvex::SimpleTween
