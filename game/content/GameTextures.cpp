/*
 * Paints the language flags and the interface icons. A flag is a function that gives the colour of
 * each point, while an icon is drawn as shapes on a canvas and then turned into pixels. Both
 * makers throw std::invalid_argument for definitions they cannot draw.
 */
#include "game/content/GameTextures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/IconCanvas.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureGenerator.h"
#include "game/content/IconGlyphs.h"

namespace Halvex::Spiralrun {
namespace {
using Engine::IconCanvas;
using Engine::Texture2D;
using Engine::TextureGenerator;
using Engine::Vector2;
}  // namespace

std::shared_ptr<Texture2D> GameTextures::Flag(const FlagDef& def) {
    if (def.bands.empty()) throw std::invalid_argument("a flag needs at least one band");
    if (def.share <= 0.0f || def.share > 1.0f)
        throw std::invalid_argument("a flag's share must be within (0, 1]");
    const float count = static_cast<float>(def.bands.size());
    // Width to height of the part that carries the flag. It turns horizontal distances into units
    // of the height, so both arms of the cross are equally thick: at 64 x 32 with a crossWidth of
    // 0.2, each is 6.4 pixels.
    const float aspect =
        static_cast<float>(def.width) * def.share / static_cast<float>(std::max(def.height, 1));
    return TextureGenerator::Paint(def.width, def.height, "flag", [def, count, aspect](float u, float v) {
        // Points right of the share are background; for the rest, x runs from 0 to 1 across the
        // flag part.
        if (u > def.share) return def.background;
        const float x = u / def.share;
        // Texture rows run from the bottom; the first band is the top one.
        const float along = def.vertical ? x : 1.0f - v;
        // With three bands, 0.5 falls in band 1, and the far edge, 1.0, is held at band 2 instead
        // of reading past the list.
        const auto band = static_cast<std::size_t>(std::min(along * count, count - 1.0f));
        const float half = def.crossWidth * 0.5f;
        const bool onCross = std::abs(v - 0.5f) < half || std::abs(x - 0.5f) * aspect < half;
        // A cross colour with zero alpha means a flag without a cross.
        return def.crossColor.a > 0.0f && onCross ? def.crossColor : def.bands[band];
    });
}

namespace {

IconCanvas CanvasFor(const IconDef& def) {
    IconCanvas canvas;
    // The badge is filled before the glyph is drawn, so the glyph lies on top of it.
    if (def.badge == IconBadge::Disc) {
        canvas.Fill([](Vector2 p) { return IconCanvas::Circle(p, {0.0f, 0.0f}, 0.96f); }, def.badgeColor);
    } else if (def.badge == IconBadge::Ring) {
        canvas.Fill([](Vector2 p) { return IconCanvas::Ring(p, {0.0f, 0.0f}, 0.9f, 0.1f); }, def.badgeColor);
    }
    // A badge leaves the glyph the inner part of the circle.
    canvas.scale = def.badge == IconBadge::None ? 0.94f : 0.58f;
    // The logo takes the full canvas, whatever the badge.
    if (def.glyph == "logo") canvas.scale = 1.0f;
    IconGlyphs::Draw(def.glyph, canvas, def.color);
    return canvas;
}

}  // namespace

// Checked now, painted when first drawn: most icons are not on the first screen.
std::shared_ptr<Texture2D> GameTextures::Icon(const IconDef& def) {
    if (def.size < IconCanvas::minimumSize || def.size > IconCanvas::maximumSize)
        throw std::invalid_argument("icon size must be within 8..1024");
    const std::vector<std::string_view> names = IconGlyphs::Names();
    // The lookup happens now so that a wrong name fails in the caller's hands and not during a
    // later draw; the message lists the known glyphs.
    if (std::find(names.begin(), names.end(), def.glyph) == names.end()) {
        std::string known;
        for (std::string_view name : names) known += (known.empty() ? "" : ", ") + std::string(name);
        throw std::invalid_argument("unknown glyph \"" + def.glyph + "\" (known: " + known + ")");
    }
    // The painter runs after this call has returned, so it holds its own copy of the definition.
    auto texture = Texture2D::Painted(def.size, def.size,
                                      [def](Texture2D& pixels) { CanvasFor(def).RasteriseInto(pixels); });
    texture->name = "icon";
    texture->wrapMode = Engine::WrapMode::Clamp;
    return texture;
}

}  // namespace Halvex::Spiralrun
