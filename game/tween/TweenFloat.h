#pragma once

#include "game/tween/Tween.h"

namespace Halvex::SimpleTween {

class TweenFloat final : public Tween {
public:
    // Writes `from` at once through `write`.
    TweenFloat(Setter<float> write, float from, float to, float seconds);

    Setter<float> setter;
    float startVal;
    float endVal;

protected:
    void SetValue(float blend) override;
};

}  // namespace Halvex::SimpleTween
