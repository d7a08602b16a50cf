#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {
class Texture2D;
}

namespace Halvex::Spiralrun {

// A flag-like picture: equal bands of colour, optionally crossed by a centred cross; it may fill only
// the left part of the texture, as on a button plate.
struct FlagDef {
    int width = 96, height = 64;
    std::vector<Engine::Color> bands{{1.0f, 1.0f, 1.0f, 1.0f}};
    bool vertical = false;  // false: bands stacked top to bottom; true: side by side
    Engine::Color crossColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no cross
    float crossWidth = 0.2f;                           // fraction of the height
    float share = 1.0f;                                // part of the width the flag covers, from the left
    Engine::Color background{0.0f, 0.0f, 0.0f, 0.0f};  // the rest of the width
};

// How an icon's glyph sits: alone, cut into a filled disc, or inside a circle outline.
enum class IconBadge { None, Disc, Ring };

// A square pictogram (IconGlyphs names the glyphs), transparent around the shapes.
struct IconDef {
    int size = 128;
    std::string glyph;
    IconBadge badge = IconBadge::None;
    Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};       // the glyph
    Engine::Color badgeColor{1.0f, 1.0f, 1.0f, 1.0f};  // the disc or circle
};

// The textures only this game draws: the language flags, and the interface's icons and emblem.
class GameTextures {
public:
    // Throws std::invalid_argument when no band is given.
    static std::shared_ptr<Engine::Texture2D> Flag(const FlagDef& def);
    // Throws std::invalid_argument for an unknown glyph or a size outside 8..1024.
    static std::shared_ptr<Engine::Texture2D> Icon(const IconDef& def);
};

}  // namespace Halvex::Spiralrun
