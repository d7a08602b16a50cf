#pragma once

#include "engine/reflect/TypeBuilder.h"
#include "game/cheats/ScreenSide.h"

namespace Halvex::Spiralrun {

// One step of the cheat sequence: a region and how many taps it needs.
struct TapControl {
    ScreenSide side = ScreenSide::None;
    int tapCount = 1;

    static void Describe(Engine::TypeBuilder<TapControl>& type) {
        type.Name("Halvex.Spiralrun.TapControl")
            .Field("side", &TapControl::side)
            .Field("tapCount", &TapControl::tapCount);
    }
};

}  // namespace Halvex::Spiralrun
