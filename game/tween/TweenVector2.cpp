/*
 * Moves a two-component vector along the straight line through its endpoints, passing each
 * position to the setter and writing the start during construction.
 */
#include "game/tween/TweenVector2.h"

namespace Halvex::SimpleTween {

TweenVector2::TweenVector2(Setter<Engine::Vector2> write, Engine::Vector2 from, Engine::Vector2 to,
                           float seconds)
    : Tween(seconds), setter(std::move(write)), startVal(from), endVal(to) {
    setter(startVal);
}

void TweenVector2::SetValue(float blend) {
    setter(endVal * blend + (1.0f - blend) * startVal);
}

}  // namespace Halvex::SimpleTween
