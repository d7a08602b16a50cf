/*
 * Declares the two-component vector tween: the base class supplies timing and easing, this type
 * the endpoints and the setter that receives each blended value.
 */
#pragma once

#include "engine/core/Math.h"
#include "game/tween/Tween.h"

namespace Halvex::SimpleTween {

class TweenVector2 final : public Tween {
public:
    // Writes `from` at once through `write`.
    TweenVector2(Setter<Engine::Vector2> write, Engine::Vector2 from, Engine::Vector2 to, float seconds);

    Setter<Engine::Vector2> setter;
    Engine::Vector2 startVal;
    Engine::Vector2 endVal;

protected:
    void SetValue(float blend) override;
};

}  // namespace Halvex::SimpleTween
