#pragma once

#include <array>

#include "engine/reflect/EnumNames.h"

namespace Halvex::Spiralrun {

// How the craft is steered on a phone: screen halves or device tilt.
enum class MobileInputMode { Touch = 0, Accelerometer = 1 };

}  // namespace Halvex::Spiralrun

template <>
struct Engine::EnumNames<Halvex::Spiralrun::MobileInputMode> {
    using E = Halvex::Spiralrun::MobileInputMode;
    static constexpr std::array entries{EnumEntry<E>{E::Touch, "Touch"},
                                        EnumEntry<E>{E::Accelerometer, "Accelerometer"}};
};
