/*
 * Declares the three-component vector tween, which adds the endpoints and a typed setter to the
 * timing and easing that the base class provides.
 */
#pragma once

#include "engine/core/Math.h"
#include "game/tween/Tween.h"

namespace Halvex::SimpleTween {

class TweenVector3 final : public Tween {
public:
    // Writes `from` at once through `write`.
    TweenVector3(Setter<Engine::Vector3> write, Engine::Vector3 from, Engine::Vector3 to, float seconds);

    Setter<Engine::Vector3> setter;
    Engine::Vector3 startVal;
    Engine::Vector3 endVal;

protected:
    void SetValue(float blend) override;
};

}  // namespace Halvex::SimpleTween
