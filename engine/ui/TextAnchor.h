/*
 * Defines nine text placements, a row of three columns for each height, and pairs each with its
 * name string.
 */
#pragma once

#include <array>

#include "engine/reflect/EnumNames.h"

namespace Engine {

// Where text sits in its rectangle.
enum class TextAnchor {
    // Keep this order: Text.cpp takes value % 3 as the column and value / 3 as the row, so
    // LowerCenter, 7, is column 1 of row 2.
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array entries{
        EnumEntry<TextAnchor>{TextAnchor::UpperLeft, "UpperLeft"},
        EnumEntry<TextAnchor>{TextAnchor::UpperCenter, "UpperCenter"},
        EnumEntry<TextAnchor>{TextAnchor::UpperRight, "UpperRight"},
        EnumEntry<TextAnchor>{TextAnchor::MiddleLeft, "MiddleLeft"},
        EnumEntry<TextAnchor>{TextAnchor::MiddleCenter, "MiddleCenter"},
        EnumEntry<TextAnchor>{TextAnchor::MiddleRight, "MiddleRight"},
        EnumEntry<TextAnchor>{TextAnchor::LowerLeft, "LowerLeft"},
        EnumEntry<TextAnchor>{TextAnchor::LowerCenter, "LowerCenter"},
        EnumEntry<TextAnchor>{TextAnchor::LowerRight, "LowerRight"},
    };
};

}  // namespace Engine
