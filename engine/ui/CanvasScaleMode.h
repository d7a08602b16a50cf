#pragma once

#include <array>

#include "engine/reflect/EnumNames.h"

namespace Engine {

// How a canvas maps its reference resolution to the screen: by width, height or a blend of both, or
// fitted whole, turned to the screen's orientation, so a portrait screen gets a portrait reference.
enum class CanvasScaleMode { MatchWidthOrHeight, FitOrientation };

template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr std::array entries{
        EnumEntry<CanvasScaleMode>{CanvasScaleMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
        EnumEntry<CanvasScaleMode>{CanvasScaleMode::FitOrientation, "FitOrientation"},
    };
};

}  // namespace Engine
