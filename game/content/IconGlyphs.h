#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {
class IconCanvas;
}

namespace Halvex::Spiralrun {

// The interface's pictograms, drawn as flat shapes into an icon canvas in one colour (tinted
// again by the image that shows them); "logo" is the game's coloured emblem.
class IconGlyphs {
public:
    // False when no glyph has that name.
    static bool Draw(std::string_view name, Engine::IconCanvas& canvas, const Engine::Color& color);
    [[nodiscard]] static std::vector<std::string_view> Names();
};

}  // namespace Halvex::Spiralrun
