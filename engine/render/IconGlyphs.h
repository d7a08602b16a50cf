#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

class IconCanvas;

// The interface's pictograms, drawn as flat shapes into an icon canvas in one colour (tinted
// again by the image that shows them); "logo" is the game's coloured emblem.
class IconGlyphs {
  public:
    // False when no glyph has that name.
    static bool Draw(std::string_view name, IconCanvas& canvas, const Color& color);
    [[nodiscard]] static std::vector<std::string_view> Names();
};

}  // namespace Engine
