/*
 * Animates an integer by blending float copies of its endpoints and casting each result back to
 * int.
 */
#include "game/tween/TweenInt.h"

namespace Halvex::SimpleTween {

TweenInt::TweenInt(Setter<int> write, int from, int to, float seconds)
    : Tween(seconds),
      setter(std::move(write)),
      startVal(static_cast<float>(from)),
      endVal(static_cast<float>(to)) {
    setter(from);
}

void TweenInt::SetValue(float blend) {
    // From 0 to 10, a blend of 0.59 gives 5.9 and writes 5.
    setter(static_cast<int>(endVal * blend + (1.0f - blend) * startVal));
}

}  // namespace Halvex::SimpleTween
