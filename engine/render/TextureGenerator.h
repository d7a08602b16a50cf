#pragma once

#include <functional>
#include <memory>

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

class TextureGenerator {
public:
    static std::shared_ptr<Texture2D> Grid(const GridDef& def);
    static std::shared_ptr<Texture2D> Hexagons(const HexagonsDef& def);
    static std::shared_ptr<Texture2D> Stripes(const StripesDef& def);
    static std::shared_ptr<Texture2D> Gradient(const GradientDef& def);

    // For generators of other libraries: a named texture whose every pixel is `shade` at the pixel's
    // centre in uv (0..1, v up), painted when its pixels are first needed (the themes not worn cost
    // nothing at start-up), so `shade` keeps copies of what it reads. Throws std::invalid_argument
    // for a size outside 1..4096.
    static std::shared_ptr<Texture2D> Paint(int width, int height, const char* name,
                                            std::function<Color(float u, float v)> shade);
};

}  // namespace Engine
