#pragma once

#include "engine/core/Event.h"

namespace Halvex::Spiralrun {

// The tube's theme, as the preference store keeps it. The menu's theme button switches it and
// announces each switch here, so the tube's pieces follow without knowing the menu.
class TubeTheme {
public:
    TubeTheme() = delete;

    static constexpr int defaultTheme = 1;
    // Raised after every switch with the new theme.
    static Engine::Event<int> OnThemeUpdated;

    [[nodiscard]] static int Current();
};

}  // namespace Halvex::Spiralrun
