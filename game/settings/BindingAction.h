/*
 * Defines the rebindable actions and gives each its text name for the engine's enum reflection.
 */
#pragma once

#include <array>

#include "engine/reflect/EnumNames.h"

namespace Halvex::Spiralrun {

// What a rebindable desktop key does.
enum class BindingAction { SteerLeft = 0, SteerRight = 1, Pause = 2 };

}  // namespace Halvex::Spiralrun

// Stands outside Halvex::Spiralrun because a template can be specialised only from a namespace
// that encloses it.
template <>
struct Engine::EnumNames<Halvex::Spiralrun::BindingAction> {
    using E = Halvex::Spiralrun::BindingAction;
    static constexpr std::array entries{EnumEntry<E>{E::SteerLeft, "SteerLeft"},
                                        EnumEntry<E>{E::SteerRight, "SteerRight"},
                                        EnumEntry<E>{E::Pause, "Pause"}};
};
