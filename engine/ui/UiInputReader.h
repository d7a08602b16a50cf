#pragma once

#include "engine/ui/UiInputFrame.h"

namespace Engine {

// Turns this frame's Input into what the event system consumes. Touches, when there are any,
// stand in for the mouse, so an emulated or synthesized mouse never clicks a second time.
class UiInputReader {
public:
    [[nodiscard]] static UiInputFrame Read();
};

}  // namespace Engine
