#pragma once

#include <string_view>

namespace Engine {

// Where start-up time goes: with tracing on, each step logs one line with its own milliseconds and
// the time since the program started. Off, marking costs nothing worth counting.
class StartupTrace {
public:
    static void Enable(bool enabled);
    [[nodiscard]] static bool Enabled();
    // The step that just ended.
    static void Mark(std::string_view step);
};

}  // namespace Engine
