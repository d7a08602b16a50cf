/*
 * Defines the states the game can be in and the text reflection uses for each; a state added to
 * the enum needs its own entry in the table too.
 */
#pragma once

#include <array>

#include "engine/reflect/EnumNames.h"

namespace Halvex::Spiralrun {

enum class GameState { InMenus = 0, Playing = 1, Paused = 2, Dead = 3 };

}  // namespace Halvex::Spiralrun

template <>
struct Engine::EnumNames<Halvex::Spiralrun::GameState> {
    using E = Halvex::Spiralrun::GameState;
    static constexpr std::array entries{EnumEntry<E>{E::InMenus, "InMenus"},
                                        EnumEntry<E>{E::Playing, "Playing"},
                                        EnumEntry<E>{E::Paused, "Paused"}, EnumEntry<E>{E::Dead, "Dead"}};
};
