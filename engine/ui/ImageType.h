#pragma once

#include <array>

#include "engine/reflect/EnumNames.h"

namespace Engine {

// How an image fills its rectangle: stretched whole, or nine-sliced so its borders keep their size.
enum class ImageType { Simple, Sliced };

template <>
struct EnumNames<ImageType> {
    static constexpr std::array entries{
        EnumEntry<ImageType>{ImageType::Simple, "Simple"},
        EnumEntry<ImageType>{ImageType::Sliced, "Sliced"},
    };
};

}  // namespace Engine
