/*
 * Numbers the tap regions row by row from the top left, so that a region's value is its row times
 * three plus its column, and gives each value a text name for the reflection code.
 */
#pragma once

#include <array>

#include "engine/reflect/EnumNames.h"

namespace Halvex::Spiralrun {

// The nine tap regions of the screen, and None for everything between them.
enum class ScreenSide {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
    // Lies just past the 0 to 8 that CheatUnlocker::GetTapSide can compute.
    None = 9,
};

}  // namespace Halvex::Spiralrun

template <>
struct Engine::EnumNames<Halvex::Spiralrun::ScreenSide> {
    using S = Halvex::Spiralrun::ScreenSide;
    // A region added to the enumeration needs its entry here too.
    static constexpr std::array entries{
        EnumEntry<S>{S::TopLeft, "TopLeft"},           EnumEntry<S>{S::TopCenter, "TopCenter"},
        EnumEntry<S>{S::TopRight, "TopRight"},         EnumEntry<S>{S::MiddleLeft, "MiddleLeft"},
        EnumEntry<S>{S::MiddleCenter, "MiddleCenter"}, EnumEntry<S>{S::MiddleRight, "MiddleRight"},
        EnumEntry<S>{S::BottomLeft, "BottomLeft"},     EnumEntry<S>{S::BottomCenter, "BottomCenter"},
        EnumEntry<S>{S::BottomRight, "BottomRight"},   EnumEntry<S>{S::None, "None"},
    };
};
