#pragma once

#include "engine/input/InputSource.h"

namespace App {

// Samples a base source, then a layer on top of it: a windowed autopilot keeps SDL's window and quit
// events while the bot's scripted keys and pointer drive the game.
class LayeredInputSource final : public Engine::InputSource {
public:
    LayeredInputSource(Engine::InputSource& base, Engine::InputSource& layer) : base_(base), layer_(layer) {}
    void Sample(Engine::InputState& state) override {
        base_.Sample(state);
        layer_.Sample(state);
    }

private:
    Engine::InputSource& base_;
    Engine::InputSource& layer_;
};

}  // namespace App
