/*
 * Blends a three-component vector between fixed endpoints with one factor for the whole vector,
 * and writes the start value during construction.
 */
#include "game/tween/TweenVector3.h"

namespace Halvex::SimpleTween {

TweenVector3::TweenVector3(Setter<Engine::Vector3> write, Engine::Vector3 from, Engine::Vector3 to,
                           float seconds)
    : Tween(seconds), setter(std::move(write)), startVal(from), endVal(to) {
    setter(startVal);
}

void TweenVector3::SetValue(float blend) {
    setter(endVal * blend + (1.0f - blend) * startVal);
}

}  // namespace Halvex::SimpleTween
