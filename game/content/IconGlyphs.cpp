/*
 * Draws pictograms by name. Draw looks the name up in a table of names and functions, and the
 * function it finds lays shapes on the canvas it is given. A shape is a function from a point to a
 * distance, so std::min joins several shapes into one, subtracting a number fattens a shape, and
 * Fill colours its inside. Coordinates are centred on 0 with y pointing up, laid out for the
 * square from -1 to 1. Fills are painted in call order, so backgrounds have to come first.
 */
#include "game/content/IconGlyphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/render/IconCanvas.h"

namespace Halvex::Spiralrun {
namespace {

using Engine::Color;
using Engine::IconCanvas;
using Engine::Vector2;
using C = IconCanvas;
using DrawGlyph = void (*)(IconCanvas& canvas, const Color& color);

// Line width shared by the sound waves, the mute cross and the theme's outer hexagon, so these
// icons keep the same weight.
constexpr float stroke = 0.14f;

// The part both sound icons share: drawn by one function, the speaker stays in place when the icon
// switches between on and off.
void Speaker(C& canvas, const Color& color) {
    canvas.Fill([](Vector2 p) { return C::Box(p, {-0.62f, 0.0f}, {0.2f, 0.26f}, 0.05f); }, color);
    canvas.Fill(
        [](Vector2 p) {
            // Taking 0.03 off the distance moves the edge outward by that much, which also rounds
            // the cone's sharp corners.
            return C::Polygon(p, {{-0.5f, -0.26f}, {-0.02f, -0.7f}, {-0.02f, 0.7f}, {-0.5f, 0.26f}}) - 0.03f;
        },
        color);
}

void SoundOn(C& canvas, const Color& color) {
    Speaker(canvas, color);
    // Angles run from -45 to 45 degrees around the x axis, so the waves open to the right, away
    // from the cone.
    canvas.Fill([](Vector2 p) { return C::Arc(p, {0.0f, 0.0f}, 0.36f, stroke, -45.0f, 45.0f); }, color);
    canvas.Fill([](Vector2 p) { return C::Arc(p, {0.0f, 0.0f}, 0.7f, stroke, -48.0f, 48.0f); }, color);
}

void SoundOff(C& canvas, const Color& color) {
    Speaker(canvas, color);
    canvas.Fill(
        [](Vector2 p) {
            // The two strokes cross at (0.56, 0), in the space the waves take in SoundOn; std::min
            // fills them as a single shape.
            return std::min(C::Segment(p, {0.26f, -0.3f}, {0.86f, 0.3f}, stroke),
                            C::Segment(p, {0.26f, 0.3f}, {0.86f, -0.3f}, stroke));
        },
        color);
}

// An outlined rounded box with a short bar 0.17 above its lower edge. For Touch's half height of
// 0.88 the bar lies at y = -0.88 + 0.17 = -0.71. It returns a distance and not a drawing, so Tilt
// can pass in a rotated point.
float Phone(Vector2 p, Vector2 center, Vector2 halfSize) {
    return std::min(C::Outline(C::Box(p, center, halfSize, 0.16f), 0.12f),
                    C::Segment(p, center + Vector2(-0.1f, -halfSize.y + 0.17f),
                               center + Vector2(0.1f, -halfSize.y + 0.17f), 0.08f));
}

void Touch(C& canvas, const Color& color) {
    canvas.Fill([](Vector2 p) { return Phone(p, {0.0f, 0.0f}, {0.5f, 0.88f}); }, color);
    canvas.Fill([](Vector2 p) { return C::Circle(p, {0.0f, 0.12f}, 0.13f); }, color);
    canvas.Fill([](Vector2 p) { return C::Ring(p, {0.0f, 0.12f}, 0.3f, 0.09f); }, color);
}

// An arrow head at the end of a ring arc, pointing along the arc away from its middle.
float ArcHead(Vector2 p, Vector2 center, float radius, float degrees, float direction) {
    const float a = degrees * 3.14159265f / 180.0f;
    const Vector2 radial(std::cos(a), std::sin(a));
    // The radial direction turned a quarter circle counterclockwise; a direction of 1 points
    // toward growing angles, -1 toward falling ones.
    const Vector2 along = Vector2(-radial.y, radial.x) * direction;
    const Vector2 end = center + radius * radial;
    return C::Polygon(
        p, {end + along * 0.22f, end - along * 0.04f + radial * 0.19f, end - along * 0.04f - radial * 0.19f});
}

void Tilt(C& canvas, const Color& color) {
    canvas.Fill(
        [](Vector2 p) {
            // The point is rotated about the phone's own centre, (0, 0.18), so the phone leans
            // without moving away from it.
            return Phone(C::Rotate(p, {0.0f, 0.18f}, 22.0f), {0.0f, 0.18f}, {0.34f, 0.64f});
        },
        color);
    constexpr Vector2 pivot{0.0f, 0.3f};
    canvas.Fill(
        [pivot](Vector2 p) {
            // 270 degrees is straight down, so the arc spans 34 degrees to either side of it and
            // its lowest point is at y = 0.3 - 1.0 = -0.7. The head at 236 gets direction -1 and
            // the one at 304 gets 1, so both point outward.
            return std::min({C::Arc(p, pivot, 1.0f, 0.11f, 236.0f, 304.0f),
                             ArcHead(p, pivot, 1.0f, 236.0f, -1.0f), ArcHead(p, pivot, 1.0f, 304.0f, 1.0f)});
        },
        color);
}

// Corners start at 30 degrees and step by 60, which puts one at 90 and one at 270: the hexagon
// stands on a point, with upright sides left and right.
std::vector<Vector2> Hexagon(float radius) {
    std::vector<Vector2> corners;
    for (int i = 0; i < 6; ++i) {
        const float a = (30.0f + 60.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
        corners.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return corners;
}

void Theme(C& canvas, const Color& color) {
    // The corners are computed once, when the lambda is made, and not again on each call for a
    // point.
    canvas.Fill([outer = Hexagon(0.86f)](Vector2 p) { return C::Outline(C::Polygon(p, outer), stroke); },
                color);
    canvas.Fill([inner = Hexagon(0.4f)](Vector2 p) { return C::Polygon(p, inner); }, color);
}

void Language(C& canvas, const Color& color) {
    canvas.Fill(
        [](Vector2 p) {
            const float meridian = C::Outline(C::Ellipse(p, {0.0f, 0.0f}, {0.38f, 0.86f}), 0.1f);
            // The upper and lower lines end at x = 0.7 because the circle of radius 0.86 is about
            // 0.73 wide to each side at a height of 0.46, so they just meet its outline.
            const float parallels = std::min({C::Segment(p, {-0.86f, 0.0f}, {0.86f, 0.0f}, 0.1f),
                                              C::Segment(p, {-0.7f, 0.46f}, {0.7f, 0.46f}, 0.09f),
                                              C::Segment(p, {-0.7f, -0.46f}, {0.7f, -0.46f}, 0.09f)});
            return std::min({C::Ring(p, {0.0f, 0.0f}, 0.86f, 0.12f), meridian, parallels,
                             C::Segment(p, {0.0f, -0.86f}, {0.0f, 0.86f}, 0.1f)});
        },
        color);
}

void Share(C& canvas, const Color& color) {
    constexpr Vector2 top{0.5f, 0.56f}, middle{-0.5f, 0.0f}, bottom{0.5f, -0.56f};
    canvas.Fill(
        [=](Vector2 p) {
            return std::min({C::Segment(p, middle, top, 0.12f), C::Segment(p, middle, bottom, 0.12f),
                             C::Circle(p, top, 0.24f), C::Circle(p, middle, 0.24f),
                             C::Circle(p, bottom, 0.24f)});
        },
        color);
}

void Leaderboard(C& canvas, const Color& color) {
    canvas.Fill(
        [](Vector2 p) {
            // The three bars share a base at y = -0.64, centre minus half height: -0.26 - 0.38, 0
            // - 0.64 and -0.38 - 0.26. Changing one height means moving that centre too.
            return std::min({C::Box(p, {-0.56f, -0.26f}, {0.22f, 0.38f}, 0.05f),
                             C::Box(p, {0.0f, 0.0f}, {0.22f, 0.64f}, 0.05f),
                             C::Box(p, {0.56f, -0.38f}, {0.22f, 0.26f}, 0.05f)});
        },
        color);
}

void Pause(C& canvas, const Color& color) {
    canvas.Fill(
        [](Vector2 p) {
            return std::min(C::Box(p, {-0.3f, 0.0f}, {0.15f, 0.62f}, 0.06f),
                            C::Box(p, {0.3f, 0.0f}, {0.15f, 0.62f}, 0.06f));
        },
        color);
}

// Takes red, green and blue as 0 to 255 but alpha as 0 to 1.
Color Rgba(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}

// The tube seen from inside: rings closing toward the vanishing point, a hot obstacle on two of
// them and the craft at the bottom.
void Logo(C& canvas, const Color& tint) {
    // Multiplies each channel, alpha included, so a white tint leaves the logo's own colours as
    // they are.
    const auto tinted = [tint](Color c) {
        return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    };
    canvas.Fill(
        [](Vector2 p) {
            return C::Box(p, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.375f);
        },
        [=](Vector2 p) {
            // The gradient reaches its end at radius 1.2 and is clamped beyond, where the box's
            // rounded corners reach slightly farther out.
            const float t = std::clamp(glm::length(p) / 1.2f, 0.0f, 1.0f);
            const Color deep = Rgba(5, 6, 15), mid = Rgba(26, 20, 70), rim = Rgba(59, 31, 140);
            // Two blends that meet at mid when t is 0.55. At radius 0.33, t is 0.275 and s is 0.5,
            // halfway from deep to mid.
            const float s = t < 0.55f ? t / 0.55f : (t - 0.55f) / 0.45f;
            const Color& a = t < 0.55f ? deep : mid;
            const Color& b = t < 0.55f ? mid : rim;
            return tinted({a.r + (b.r - a.r) * s, a.g + (b.g - a.g) * s, a.b + (b.b - a.b) * s, 1.0f});
        });
    struct RingSpec {
        Vector2 center;
        float radius, width, alpha;
    };
    // From the outermost inward, the rings get smaller, thinner and fainter while their centres
    // drift up and right, which gives the depth. The arcs below take entries 1 and 2 by index, so
    // the order matters.
    constexpr std::array<RingSpec, 4> rings{{{{0.0f, 0.0f}, 0.844f, 0.047f, 0.9f},
                                             {{0.047f, 0.031f}, 0.609f, 0.039f, 0.7f},
                                             {{0.094f, 0.0625f}, 0.406f, 0.031f, 0.5f},
                                             {{0.125f, 0.086f}, 0.234f, 0.023f, 0.35f}}};
    for (const RingSpec& ring : rings) {
        canvas.Fill([ring](Vector2 p) { return C::Ring(p, ring.center, ring.radius, ring.width); },
                    tinted(Rgba(0, 229, 255, ring.alpha)));
    }
    // Reuses the ring's centre and radius with a wider line, so the obstacle lies on that ring and
    // covers it.
    canvas.Fill([c = rings[1].center,
                 r = rings[1].radius](Vector2 p) { return C::Arc(p, c, r, 0.11f, 55.0f, 118.0f); },
                tinted(Rgba(255, 45, 149)));
    canvas.Fill([c = rings[2].center,
                 r = rings[2].radius](Vector2 p) { return C::Arc(p, c, r, 0.078f, -95.0f, -12.0f); },
                tinted(Rgba(255, 138, 31)));
    canvas.Fill(
        [](Vector2 p) {
            return C::Polygon(p, {{0.0f, -0.844f}, {0.1875f, -0.594f}, {0.0f, -0.656f}, {-0.1875f, -0.594f}});
        },
        tinted(Rgba(255, 255, 255)));
}

// The logo on a phone's screen, the emblem of the phone build.
void PhoneLogo(C& canvas, const Color& tint) {
    const auto body = [](Vector2 p) { return C::Box(p, {0.0f, 0.0f}, {0.6f, 0.96f}, 0.2f); };
    canvas.Fill(body, Rgba(10, 16, 36));
    canvas.Fill([body](Vector2 p) { return C::Outline(body(p), 0.05f); }, Rgba(0, 229, 255));
    canvas.Fill(
        [](Vector2 p) {
            return C::Segment(p, {-0.14f, -0.8f}, {0.14f, -0.8f}, 0.06f);
        },
        Rgba(0, 229, 255));
    // Drawn smaller, the logo fills the phone's screen.
    const float outer = canvas.scale;
    // At 0.52 the logo's square, 1 to each side, fits inside the body's half width of 0.6. The
    // scale belongs to the caller's canvas, so it is put back afterwards.
    canvas.scale = outer * 0.52f;
    Logo(canvas, tint);
    canvas.scale = outer;
}

// The size has to match the number of entries: a larger one would leave entries with an empty name
// and a null function, which Draw would call for an empty name.
constexpr std::array<std::pair<std::string_view, DrawGlyph>, 11> glyphs{{
    {"soundOn", SoundOn},
    {"soundOff", SoundOff},
    {"touch", Touch},
    {"tilt", Tilt},
    {"theme", Theme},
    {"language", Language},
    {"share", Share},
    {"leaderboard", Leaderboard},
    {"pause", Pause},
    {"logo", Logo},
    {"phoneLogo", PhoneLogo},
}};

}  // namespace

// Matches the whole name, case included; an unknown name leaves the canvas untouched.
bool IconGlyphs::Draw(std::string_view name, IconCanvas& canvas, const Color& color) {
    for (const auto& [glyphName, draw] : glyphs) {
        if (glyphName != name) continue;
        draw(canvas, color);
        return true;
    }
    return false;
}

// In table order; the views point at string literals, so they stay valid for the whole program.
std::vector<std::string_view> IconGlyphs::Names() {
    std::vector<std::string_view> names;
    for (const auto& entry : glyphs) names.push_back(entry.first);
    return names;
}

}  // namespace Halvex::Spiralrun
