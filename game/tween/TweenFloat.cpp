/*
 * Animates a float by blending two fixed endpoints and passing the result to the setter, beginning
 * with the start value during construction.
 */
#include "game/tween/TweenFloat.h"

namespace Halvex::SimpleTween {

TweenFloat::TweenFloat(Setter<float> write, float from, float to, float seconds)
    : Tween(seconds), setter(std::move(write)), startVal(from), endVal(to) {
    setter(startVal);
}

void TweenFloat::SetValue(float blend) {
    setter(endVal * blend + (1.0f - blend) * startVal);
}

}  // namespace Halvex::SimpleTween
