#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Engine {

class Texture2D;

// Flat shapes described by signed distances (negative inside) in a square from -1 to 1, y up,
// composited in the order added and rasterised with one pixel of antialiasing, so the same
// description stays crisp at any texture size. Shapes added while `scale` is below 1 shrink
// toward the centre (a glyph inside a badge).
class IconCanvas {
public:
    using Distance = std::function<float(Vector2 point)>;
    using Shade = std::function<Color(Vector2 point)>;

    float scale = 1.0f;
    static constexpr int minimumSize = 8;
    static constexpr int maximumSize = 1024;

    void Fill(Distance distance, const Color& color);
    void Fill(Distance distance, Shade shade);
    // Transparent pixels outside the shapes; mip levels blend toward transparent, not black.
    [[nodiscard]] std::shared_ptr<Texture2D> Rasterise(int size) const;
    // The same into a square texture of any size within 8..1024 (a painted one, see Texture2D::Painted).
    void RasteriseInto(Texture2D& texture) const;

    [[nodiscard]] static float Circle(Vector2 p, Vector2 center, float radius);
    [[nodiscard]] static float Ring(Vector2 p, Vector2 center, float radius, float width);
    // Part of a ring from `fromDegrees` counter-clockwise to `toDegrees`, with round ends.
    [[nodiscard]] static float Arc(Vector2 p, Vector2 center, float radius, float width, float fromDegrees,
                                   float toDegrees);
    // A stroke from a to b with round ends.
    [[nodiscard]] static float Segment(Vector2 p, Vector2 a, Vector2 b, float width);
    [[nodiscard]] static float Box(Vector2 p, Vector2 center, Vector2 halfSize, float cornerRadius);
    // Any simple polygon, either winding.
    [[nodiscard]] static float Polygon(Vector2 p, const std::vector<Vector2>& corners);
    [[nodiscard]] static float Ellipse(Vector2 p, Vector2 center, Vector2 radii);
    [[nodiscard]] static float Outline(float distance, float width);
    [[nodiscard]] static Vector2 Rotate(Vector2 p, Vector2 center, float degrees);

private:
    struct Layer {
        Distance distance;
        Shade shade;
        float scale;
    };
    std::vector<Layer> layers_;
};

}  // namespace Engine
