/*
 * Declares the tween that animates a color, keeping both endpoints so that each step is computed
 * afresh instead of from the last written color.
 */
#pragma once

#include "engine/core/Color.h"
#include "game/tween/Tween.h"

namespace Halvex::SimpleTween {

class TweenColor final : public Tween {
public:
    // Writes `from` at once through `write`.
    TweenColor(Setter<Engine::Color> write, Engine::Color from, Engine::Color to, float seconds);

    Setter<Engine::Color> setter;
    Engine::Color startVal;
    Engine::Color endVal;

protected:
    void SetValue(float blend) override;
};

}  // namespace Halvex::SimpleTween
