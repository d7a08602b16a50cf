#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

class Texture2D;

// Every pattern tiles seamlessly, so materials can repeat it along the tube.
struct GridDef {
    int width = 256, height = 256;
    Color background{0.02f, 0.03f, 0.12f, 1.0f};
    Color line{0.0f, 0.9f, 1.0f, 1.0f};
    int cellsX = 4, cellsY = 4;
    float lineWidth = 0.04f;  // fraction of a cell
    float glow = 0.08f;       // soft falloff beyond the line, fraction of a cell
};

struct HexagonsDef {
    int width = 256, height = 256;
    Color background{0.06f, 0.02f, 0.14f, 1.0f};
    Color line{0.7f, 0.3f, 1.0f, 1.0f};
    int cellsX = 4;           // hexagons across; rows follow to keep them nearly regular
    float lineWidth = 0.05f;  // fraction of a cell
    float glow = 0.1f;
};

struct StripesDef {
    int width = 256, height = 256;
    Color colorA{0.35f, 0.02f, 0.04f, 1.0f};
    Color colorB{1.0f, 0.45f, 0.05f, 1.0f};
    int count = 4;
    bool vertical = false;  // false: bands across v (rings around the tube)
    float duty = 0.3f;      // share of each period in colorB
    float softness = 0.05f;
};

struct GradientDef {
    int width = 16, height = 256;
    Color from{0.0f, 0.5f, 0.5f, 1.0f};
    Color to{0.1f, 1.0f, 0.4f, 1.0f};
    bool vertical = true;  // along v
    bool mirrored = true;  // there and back within the texture, so it tiles
    int bands = 0;         // >0: quantised into that many steps
};

// A flag-like picture: equal bands of colour, optionally crossed by a centred cross; it may fill only
// the left part of the texture, as on a button plate.
struct FlagDef {
    int width = 96, height = 64;
    std::vector<Color> bands{{1.0f, 1.0f, 1.0f, 1.0f}};
    bool vertical = false;   // false: bands stacked top to bottom; true: side by side
    Color crossColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no cross
    float crossWidth = 0.2f;                   // fraction of the height
    float share = 1.0f;                        // part of the width the flag covers, from the left
    Color background{0.0f, 0.0f, 0.0f, 0.0f};  // the rest of the width
};

// How an icon's glyph sits: alone, cut into a filled disc, or inside a circle outline.
enum class IconBadge { None, Disc, Ring };

// A square pictogram (IconGlyphs names the glyphs), transparent around the shapes.
struct IconDef {
    int size = 128;
    std::string glyph;
    IconBadge badge = IconBadge::None;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};       // the glyph
    Color badgeColor{1.0f, 1.0f, 1.0f, 1.0f};  // the disc or circle
};

class TextureGenerator {
  public:
    static std::shared_ptr<Texture2D> Grid(const GridDef& def);
    static std::shared_ptr<Texture2D> Hexagons(const HexagonsDef& def);
    static std::shared_ptr<Texture2D> Stripes(const StripesDef& def);
    static std::shared_ptr<Texture2D> Gradient(const GradientDef& def);
    // Throws std::invalid_argument when no band is given.
    static std::shared_ptr<Texture2D> Flag(const FlagDef& def);
    // Throws std::invalid_argument for an unknown glyph or a size outside 8..1024.
    static std::shared_ptr<Texture2D> Icon(const IconDef& def);
};

}  // namespace Engine
