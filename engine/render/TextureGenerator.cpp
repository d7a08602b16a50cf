/*
 * Makes procedural textures from small definitions. Each pattern checks its counts at once, then
 * gives Paint a function from uv to colour; that function runs later, when the texture's pixels
 * are first needed. Grid and Hexagons measure the distance to the nearest edge and turn it into a
 * line weight, while Stripes and Gradient compute a weight directly. In all four, Mix blends two
 * colours by the result.
 */
#include "engine/render/TextureGenerator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/Texture2D.h"

namespace Engine {
namespace {

Color Mix(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// How much of the line colour a pixel at `distance` (from the line's centre) gets.
float LineWeight(float distance, float lineWidth, float glow) {
    // Full weight up to half the width, then a quadratic fade that starts at 0.6. With lineWidth
    // 0.08 and glow 0.08, distance 0.08 gives t = 0.5 and a weight of 0.6 * 0.25 = 0.15.
    const float half = lineWidth * 0.5f;
    if (distance <= half) return 1.0f;
    if (glow <= 0.0f) return 0.0f;
    const float t = (distance - half) / glow;
    return t >= 1.0f ? 0.0f : 0.6f * (1.0f - t) * (1.0f - t);
}

// Folds the coordinate into 0..0.5, where 0 is a cell border: 1.9 has fraction 0.9 and gives 0.1.
float DistanceToCellEdge(float coordinate) {
    const float f = coordinate - std::floor(coordinate);
    return std::min(f, 1.0f - f);
}

// Distance from a hexagon edge for a point in a lattice of unit spacing along x.
float HexEdgeDistance(float px, float py) {
    const float rx = 1.0f, ry = std::sqrt(3.0f);
    const auto wrap = [](float value, float period) { return value - period * std::floor(value / period); };
    // Hexagon centres form two rectangular lattices, each 1 by sqrt(3), shifted by half a period
    // from one another. a and b are the offsets from the closest centre in each, and the shorter
    // one names the hexagon that holds the point.
    const float ax = wrap(px, rx) - rx * 0.5f, ay = wrap(py, ry) - ry * 0.5f;
    const float bx = wrap(px - rx * 0.5f, rx) - rx * 0.5f, by = wrap(py - ry * 0.5f, ry) - ry * 0.5f;
    const bool useA = ax * ax + ay * ay < bx * bx + by * by;
    const float gx = std::abs(useA ? ax : bx), gy = std::abs(useA ? ay : by);
    // Hexagon with vertical flat sides at x = ±0.5.
    const float slanted = gx * 0.5f + gy * (std::sqrt(3.0f) * 0.5f);
    // 0.5 at a centre, 0 on an edge. The point (0.5, 0) lies 0.5 to the side of its centre, so the
    // result is 0.
    return 0.5f - std::max(gx, slanted);
}

void RequireCount(int value, const char* what) {
    if (value < 1) throw std::invalid_argument(std::string(what) + " must be at least 1");
}

}  // namespace

std::shared_ptr<Texture2D> TextureGenerator::Paint(int width, int height, const char* name,
                                                   std::function<Color(float u, float v)> shade) {
    // Checked here rather than in the painter, so a bad size throws at the call and not at first
    // use.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        throw std::invalid_argument("texture size must be within 1..4096");
    }
    // The painter receives the texture as an argument; capturing the shared pointer would make the
    // texture own itself until painted.
    auto texture = Texture2D::Painted(width, height, [shade = std::move(shade)](Texture2D& canvas) {
        const int w = canvas.width(), h = canvas.height();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Half a pixel is added to sample centres: with w = 4, x = 0 gives u = 0.125.
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
                canvas.SetPixel(x, y, shade(u, v));
            }
        }
    });
    texture->name = name;
    return texture;
}

std::shared_ptr<Texture2D> TextureGenerator::Grid(const GridDef& def) {
    RequireCount(def.cellsX, "cellsX");
    RequireCount(def.cellsY, "cellsY");
    // def is captured by value because the caller's copy may be gone when painting happens.
    return Paint(def.width, def.height, "grid", [def](float u, float v) {
        const float d = std::min(DistanceToCellEdge(u * static_cast<float>(def.cellsX)),
                                 DistanceToCellEdge(v * static_cast<float>(def.cellsY)));
        return Mix(def.background, def.line, LineWeight(d, def.lineWidth * 2.0f, def.glow));
    });
}

std::shared_ptr<Texture2D> TextureGenerator::Hexagons(const HexagonsDef& def) {
    RequireCount(def.cellsX, "cellsX");
    const float across = static_cast<float>(def.cellsX);
    // Whole lattice periods vertically keep the pattern seamless.
    const float aspect = static_cast<float>(def.height) / static_cast<float>(def.width);
    // One period holds two staggered rows of hexagons. Four across on a square texture gives 4 /
    // 1.732 = 2.31, rounded to 2 periods; the minimum of 1 keeps very wide textures from getting
    // none.
    const float rows = std::max(1.0f, std::round(across * aspect / std::sqrt(3.0f)));
    return Paint(def.width, def.height, "hexagons", [def, across, rows](float u, float v) {
        const float d = HexEdgeDistance(u * across, v * rows * std::sqrt(3.0f));
        return Mix(def.background, def.line, LineWeight(d, def.lineWidth * 2.0f, def.glow));
    });
}

std::shared_ptr<Texture2D> TextureGenerator::Stripes(const StripesDef& def) {
    RequireCount(def.count, "count");
    return Paint(def.width, def.height, "stripes", [def](float u, float v) {
        const float along = (def.vertical ? u : v) * static_cast<float>(def.count);
        const float f = along - std::floor(along);
        // Distance outside the colorB band, which is centred in each period.
        const float outside = std::abs(f - 0.5f) - def.duty * 0.5f;
        // The edge blend is centred on the band's border: weight is 0.5 at outside = 0, and
        // reaches 1 and 0 half a softness to either side. The zero case avoids the division and
        // gives a hard edge.
        const float weight = def.softness > 0.0f
                                 ? 1.0f - std::clamp(outside / def.softness + 0.5f, 0.0f, 1.0f)
                                 : (outside <= 0.0f ? 1.0f : 0.0f);
        return Mix(def.colorA, def.colorB, weight);
    });
}

std::shared_ptr<Texture2D> TextureGenerator::Gradient(const GradientDef& def) {
    return Paint(def.width, def.height, "gradient", [def](float u, float v) {
        float t = def.vertical ? v : u;
        // Folds t so both ends map to 0 and the middle to 1; 0.25 becomes 0.5.
        if (def.mirrored) t = 1.0f - std::abs(2.0f * t - 1.0f);
        if (def.bands > 0) {
            const float steps = static_cast<float>(def.bands);
            // With 4 bands, t = 0.5 falls in step 2 and becomes 2/3, so the last band reaches the
            // full end colour. The min keeps t = 1 in that band, and the max avoids dividing by
            // zero for a single band, which is plain from.
            t = std::min(std::floor(t * steps), steps - 1.0f) / std::max(steps - 1.0f, 1.0f);
        }
        return Mix(def.from, def.to, t);
    });
}

}  // namespace Engine
