/*
 * Blends a color between two endpoints, alpha included, and passes each result to the setter,
 * beginning with the start color during construction.
 */
#include "game/tween/TweenColor.h"

namespace Halvex::SimpleTween {

namespace {

// Nothing is clamped: from 0 to 1 with an overshooting blend of 1.2 gives 1.2.
float Blend(float from, float to, float blend) {
    return to * blend + (1.0f - blend) * from;
}

}  // namespace

TweenColor::TweenColor(Setter<Engine::Color> write, Engine::Color from, Engine::Color to, float seconds)
    : Tween(seconds), setter(std::move(write)), startVal(from), endVal(to) {
    setter(startVal);
}

void TweenColor::SetValue(float blend) {
    setter({Blend(startVal.r, endVal.r, blend), Blend(startVal.g, endVal.g, blend),
            Blend(startVal.b, endVal.b, blend), Blend(startVal.a, endVal.a, blend)});
}

}  // namespace Halvex::SimpleTween
