#pragma once

#include "game/tween/Tween.h"

namespace Halvex::SimpleTween {

// Blends in float and truncates toward zero, so 0 -> -3 steps through -1 and -2.
class TweenInt final : public Tween {
public:
    // Writes `from` itself (not its float copy) at once through `write`.
    TweenInt(Setter<int> write, int from, int to, float seconds);

    Setter<int> setter;
    float startVal;
    float endVal;

protected:
    void SetValue(float blend) override;
};

}  // namespace Halvex::SimpleTween
