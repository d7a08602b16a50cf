/*
 * Draws a rectangle as a single quad or, for a sliced sprite with a border, as up to nine quads
 * whose corners keep their size while the edges and the middle stretch. Both paths end in
 * AddLocalQuad.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/AssetCodec.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Splits [lo, hi] at lo + a and hi - b, shrinking a and b together when they overlap.
std::array<float, 4> Cuts(float lo, float hi, float a, float b) {
    const float span = hi - lo;
    // For [0, 100] with a = 80 and b = 120 the factor is 0.5, which gives cuts 0, 40, 40, 100 and
    // an empty middle. The second test avoids dividing by zero.
    if (a + b > span && a + b > 0) {
        const float k = std::max(span, 0.0f) / (a + b);
        a *= k;
        b *= k;
    }
    return {lo, lo + a, hi - b, hi};
}
}  // namespace

ENGINE_DEFINE_COMPONENT(Image)

void Image::Describe(TypeBuilder<Image>& type) {
    type.Name("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("border", &Image::border)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Field("fillCenter", &Image::fillCenter);
}

void Image::Populate(UiMesh& mesh, const Color& vertexColor, float /*canvasScale*/) {
    const Rect area = rectTransform()->rect();
    // Without a sprite: the atlas's opaque texel, so plain panels batch with text.
    const GlyphAtlas& atlas = GlyphAtlas::Shared();
    const Vector2 solid = atlas.SolidUv();
    // Without a sprite both corners are the same point, so the whole quad samples one opaque
    // texel. The texture chosen below has to match this choice.
    const Vector4 uv = sprite ? sprite->uvRect() : Vector4(solid, solid);
    if (type == ImageType::Sliced && sprite && border != Vector4(0.0f)) {
        PopulateSliced(mesh, vertexColor, area, uv);
        return;
    }
    AddLocalQuad(mesh, area, {uv.x, uv.y, uv.z - uv.x, uv.w - uv.y}, vertexColor,
                 sprite ? sprite->texture() : atlas.texture());
}

void Image::PopulateSliced(UiMesh& mesh, const Color& vertexColor, const Rect& area, const Vector4& uv) {
    const Vector4 pixels = sprite->rect();
    const float perUnit = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    // Only the drawn border is scaled. A border of 10 with a multiplier of 2 covers 5 units but
    // still takes 10 pixels of the sprite, as the coordinates below use the unscaled value.
    const Vector4 units = border / perUnit;
    const auto xs = Cuts(area.x, area.max().x, units.x, units.z);
    const auto ys = Cuts(area.y, area.max().y, units.y, units.w);
    // Texture coordinates per sprite pixel; the lower limit of 1 guards against an empty sprite
    // rectangle.
    const float du = (uv.z - uv.x) / std::max(pixels.z, 1.0f);
    const float dv = (uv.w - uv.y) / std::max(pixels.w, 1.0f);
    const std::array<float, 4> us{uv.x, uv.x + border.x * du, uv.z - border.z * du, uv.z};
    const std::array<float, 4> vs{uv.y, uv.y + border.y * dv, uv.w - border.w * dv, uv.w};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            const Rect quad{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Skips the strips left by a zero border or by cuts that meet.
            if (quad.width <= 0 || quad.height <= 0) continue;
            AddLocalQuad(mesh, quad, {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]},
                         vertexColor, sprite->texture());
        }
    }
}

}  // namespace Engine
