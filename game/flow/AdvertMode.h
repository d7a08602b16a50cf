/*
 * Lists the advert modes and pairs each value with its text for the reflection code; a new mode
 * needs a line in both lists.
 */
#pragma once

#include <array>

#include "engine/reflect/EnumNames.h"

namespace Halvex::Spiralrun {

enum class AdvertMode { Disabled = 0, Simple = 1, WatchToContinue = 2 };

}  // namespace Halvex::Spiralrun

template <>
struct Engine::EnumNames<Halvex::Spiralrun::AdvertMode> {
    using E = Halvex::Spiralrun::AdvertMode;
    static constexpr std::array entries{EnumEntry<E>{E::Disabled, "Disabled"},
                                        EnumEntry<E>{E::Simple, "Simple"},
                                        EnumEntry<E>{E::WatchToContinue, "WatchToContinue"}};
};
