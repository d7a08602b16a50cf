#pragma once

#include <array>

#include "engine/reflect/EnumNames.h"

namespace Engine {

// Which way up the screen is held; a layout rule for Any holds both ways.
enum class ScreenOrientation { Any, Landscape, Portrait };

template <>
struct EnumNames<ScreenOrientation> {
    static constexpr std::array entries{
        EnumEntry<ScreenOrientation>{ScreenOrientation::Any, "Any"},
        EnumEntry<ScreenOrientation>{ScreenOrientation::Landscape, "Landscape"},
        EnumEntry<ScreenOrientation>{ScreenOrientation::Portrait, "Portrait"},
    };
};

}  // namespace Engine
