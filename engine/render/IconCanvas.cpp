/*
 * Paints icons from layers, each a distance function saying where it covers and a shade function
 * saying in which color. Fill stacks the layers, and Rasterise evaluates them at each pixel
 * centre, blending in the order they were added. The canvas spans -1 to 1 on both axes. The shape
 * helpers return distances that are negative inside and positive outside, so they can be combined
 * or passed to Outline.
 */
#include "engine/render/IconCanvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/Texture2D.h"

namespace Engine {
namespace {

constexpr float degreesToRadians = 3.14159265358979f / 180.0f;

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Straight-alpha "over".
Color Over(const Color& top, float coverage, const Color& below) {
    const float a = top.a * coverage;
    // Dividing by the resulting alpha keeps colors unmixed over empty ground: red at coverage 0.5
    // over alpha 0 gives pure red at alpha 0.5.
    const float out = a + below.a * (1.0f - a);
    if (out <= 0.0f) return {top.r, top.g, top.b, 0.0f};
    const auto channel = [&](float t, float b) { return (t * a + b * below.a * (1.0f - a)) / out; };
    return {channel(top.r, below.r), channel(top.g, below.g), channel(top.b, below.b), out};
}

}  // namespace

void IconCanvas::Fill(Distance distance, const Color& color) {
    Fill(std::move(distance), [color](Vector2) { return color; });
}

void IconCanvas::Fill(Distance distance, Shade shade) {
    // The scale is stored with the layer, so changing it later affects only the layers added
    // afterwards.
    layers_.push_back({std::move(distance), std::move(shade), scale});
}

std::shared_ptr<Texture2D> IconCanvas::Rasterise(int size) const {
    if (size < minimumSize || size > maximumSize)
        throw std::invalid_argument("icon size must be within 8..1024");
    auto texture = std::make_shared<Texture2D>(size, size);
    RasteriseInto(*texture);
    // Keeps filtering at the border from blending in the opposite edge.
    texture->wrapMode = WrapMode::Clamp;
    texture->Apply();
    return texture;
}

void IconCanvas::RasteriseInto(Texture2D& texture) const {
    const int size = texture.width();
    // The width of a pixel in canvas units, 0.03125 at size 64. Only the width is read, so the
    // texture must be square.
    const float pixel = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vector2 p(-1.0f + (static_cast<float>(x) + 0.5f) * pixel,
                            -1.0f + (static_cast<float>(y) + 0.5f) * pixel);
            Color color{1.0f, 1.0f, 1.0f, 0.0f};
            for (const Layer& layer : layers_) {
                const Vector2 local = p / layer.scale;
                // Multiplying by the scale turns the local distance back into canvas units. A
                // pixel centred on the edge gets 0.5, and one half a pixel inside gets 1, which
                // gives an edge one pixel wide.
                const float coverage =
                    std::clamp(0.5f - layer.distance(local) * layer.scale / pixel, 0.0f, 1.0f);
                if (coverage > 0.0f) color = Over(layer.shade(local), coverage, color);
            }
            texture.SetPixel(x, y, color);
        }
    }
}

float IconCanvas::Circle(Vector2 p, Vector2 center, float radius) {
    return glm::length(p - center) - radius;
}

float IconCanvas::Ring(Vector2 p, Vector2 center, float radius, float width) {
    return Outline(Circle(p, center, radius), width);
}

float IconCanvas::Arc(Vector2 p, Vector2 center, float radius, float width, float fromDegrees,
                      float toDegrees) {
    const Vector2 d = p - center;
    // atan2 gives -180 to 180, so the angle is raised by full turns to reach the start. For an arc
    // from 300 to 420, a point at 30 becomes 390 and lies within.
    float angle = std::atan2(d.y, d.x) / degreesToRadians;
    while (angle < fromDegrees) angle += 360.0f;
    if (angle <= toDegrees) return Ring(p, center, radius, width);
    const auto end = [&](float degrees) {
        return center +
               radius * Vector2(std::cos(degrees * degreesToRadians), std::sin(degrees * degreesToRadians));
    };
    // Beyond the sweep the nearer end point counts, which rounds the ends with a radius of half
    // the width.
    return std::min(glm::length(p - end(fromDegrees)), glm::length(p - end(toDegrees))) - width * 0.5f;
}

float IconCanvas::Segment(Vector2 p, Vector2 a, Vector2 b, float width) {
    const Vector2 ab = b - a;
    // The tiny floor avoids 0/0 when both ends coincide; the segment is then a dot.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) - width * 0.5f;
}

float IconCanvas::Box(Vector2 p, Vector2 center, Vector2 halfSize, float cornerRadius) {
    // Measures to a box shrunk by the corner radius, then grows it back by that radius. For half
    // sizes of 0.5 and a radius of 0.1, the centre gives -0.4 - 0.1 = -0.5.
    const Vector2 q = glm::abs(p - center) - halfSize + Vector2(cornerRadius);
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

float IconCanvas::Polygon(Vector2 p, const std::vector<Vector2>& corners) {
    // Squared distance, with the root taken once at the end. At least one corner is required, and
    // neighbouring corners must differ or the edge division is 0/0.
    float nearest = glm::dot(p - corners[0], p - corners[0]);
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vector2 edge = corners[j] - corners[i];
        const Vector2 w = p - corners[i];
        const Vector2 b = w - edge * std::clamp(glm::dot(w, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::dot(b, b));
        const bool above = p.y >= corners[i].y;
        const bool belowNext = p.y < corners[j].y;
        const bool left = Cross(edge, w) > 0.0f;
        // Each edge crossed on the way towards +x flips the side. Pairing >= with < counts a
        // corner shared by two edges once, and either winding works.
        if ((above && belowNext && left) || (!above && !belowNext && !left)) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(nearest);
}

float IconCanvas::Ellipse(Vector2 p, Vector2 center, Vector2 radii) {
    // First-order estimate: exact on the curve, which is where antialiasing needs it.
    const Vector2 d = p - center;
    const float k0 = glm::length(d / radii);
    const float k1 = glm::length(d / (radii * radii));
    // The centre would divide by zero, so the smaller radius stands in as its depth.
    return k1 <= 0.0f ? -std::min(radii.x, radii.y) : k0 * (k0 - 1.0f) / k1;
}

float IconCanvas::Outline(float distance, float width) {
    // Makes a band centred on the shape's edge: at width 0.2, a distance of -0.05 becomes -0.05,
    // still inside.
    return std::abs(distance) - width * 0.5f;
}

// Positive angles turn from +x towards +y. Turning the sample point turns the drawn shape the
// opposite way.
Vector2 IconCanvas::Rotate(Vector2 p, Vector2 center, float degrees) {
    const float c = std::cos(degrees * degreesToRadians), s = std::sin(degrees * degreesToRadians);
    const Vector2 d = p - center;
    return center + Vector2(c * d.x - s * d.y, s * d.x + c * d.y);
}

}  // namespace Engine
