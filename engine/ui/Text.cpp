/*
 * Breaks text into lines, picks a glyph size and emits one textured quad per visible glyph, plus
 * an optional caret. Measuring is done in screen pixels, because glyphs are rasterised at that
 * size, while quads are laid out in interface units. Fits, DrawnPixelSize and Populate share
 * FitPixelSize, so what they report matches what is drawn.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/AssetCodec.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {
// Sums advances, with kerning only between neighbours inside the run. Populate moves its pen by
// the same rule, so aligned lines land where they were measured.
float RunWidth(const std::u32string& cps, std::size_t begin, std::size_t end, Font& face, int px) {
    float width = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (i > begin) width += face.Kerning(cps[i - 1], cps[i], px);
        width += face.GetGlyph(cps[i], px).advance;
    }
    return width;
}

// Column and Row rely on the anchor values running left to right, three to a row: 5 gives column
// 2, row 1, the right of the middle row.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}
}  // namespace

ENGINE_DEFINE_COMPONENT(Text)

void Text::Describe(TypeBuilder<Text>& type) {
    type.Name("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("shrinkToFit", &Text::shrinkToFit);
}

Font* Text::ActiveFont() const {
    return font ? font.get() : Font::Default().get();
}

std::vector<Text::Line> Text::BreakLines(const std::u32string& cps, Font& face, int px,
                                         float maxWidth) const {
    std::vector<Line> lines;
    std::size_t begin = 0;
    // The <= lets empty text, or text ending in a newline, yield a final empty line, which gives
    // the caret a place to stand.
    while (begin <= cps.size()) {
        std::size_t end = std::min(cps.find(U'\n', begin), cps.size());
        if (wrap) {
            // Shorten to the last space that fits; a single word too long for the line stays whole.
            while (end > begin && RunWidth(cps, begin, end, face, px) > maxWidth) {
                const std::size_t space = cps.rfind(U' ', end - 1);
                // A space at begin is refused too: breaking there would leave an empty line.
                if (space == std::u32string::npos || space <= begin) break;
                end = space;
            }
        }
        lines.push_back({begin, end, RunWidth(cps, begin, end, face, px)});
        if (end >= cps.size()) break;
        // Each break character belongs to no line's range but sits at its end index, so every
        // caret index falls on exactly one line.
        begin = end + 1;  // skip the break character (newline or wrapping space)
    }
    return lines;
}

int Text::ScaledPixelSize(float canvasScale) const {
    // Rounds to the nearest pixel and never below 1: size 14 at scale 1.25 is 17.5, so 18.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * canvasScale)));
}

int Text::FitPixelSize(const std::u32string& codepoints, Font& face, int pixelSize, const Rect& area,
                       float canvasScale, std::vector<Line>& lines) const {
    const float maxWidth = area.width * canvasScale;
    const int smallest = std::max(1, pixelSize / 2);
    // Integer steps of nine tenths end at the floor: 14 tries 12, 10, 9, 8, then 7. Lines are
    // broken again each time since narrower glyphs may wrap elsewhere. At the floor the size is
    // returned even if the text still spills.
    for (int px = pixelSize;; px = std::max(smallest, px * 9 / 10)) {
        lines = BreakLines(codepoints, face, px, maxWidth);
        if (!shrinkToFit || px == smallest || LinesFit(lines, face, px, area, canvasScale)) return px;
    }
}

bool Text::LinesFit(const std::vector<Line>& lines, Font& face, int pixelSize, const Rect& area,
                    float canvasScale) const {
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    // Line widths and heights are in pixels, so the area is scaled up to pixels for the
    // comparison.
    const float height = face.LineHeight(pixelSize) * lineSpacing * static_cast<float>(lines.size());
    return widest <= area.width * canvasScale && height <= area.height * canvasScale;
}

bool Text::Fits(float canvasScale) const {
    Font* face = ActiveFont();
    if (face == nullptr || text.empty() || rectTransform() == nullptr) return true;
    const Rect area = rectTransform()->rect();
    std::vector<Line> lines;
    const int px =
        FitPixelSize(Utf8::Decode(text), *face, ScaledPixelSize(canvasScale), area, canvasScale, lines);
    // Checked again because FitPixelSize also returns sizes that do not fit: the floor, or any
    // size when shrinkToFit is off.
    return LinesFit(lines, *face, px, area, canvasScale);
}

int Text::DrawnPixelSize(float canvasScale) const {
    Font* face = ActiveFont();
    if (face == nullptr || text.empty() || rectTransform() == nullptr) return ScaledPixelSize(canvasScale);
    std::vector<Line> lines;
    return FitPixelSize(Utf8::Decode(text), *face, ScaledPixelSize(canvasScale), rectTransform()->rect(),
                        canvasScale, lines);
}

void Text::Populate(UiMesh& mesh, const Color& vertexColor, float canvasScale) {
    Font* face = ActiveFont();
    // Empty text still goes through while a caret is shown, so an empty input field displays one.
    if (face == nullptr || (text.empty() && caretIndex_ < 0)) return;
    // Converts pixel measurements back to interface units; a scale of zero or less falls back to
    // 1.
    const float unit = canvasScale > 0 ? 1.0f / canvasScale : 1.0f;
    const Rect area = rectTransform()->rect();
    const std::u32string cps = Utf8::Decode(text);
    std::vector<Line> lines;
    const int px = FitPixelSize(cps, *face, ScaledPixelSize(canvasScale), area, canvasScale, lines);

    const float lineHeight = face->LineHeight(px) * lineSpacing * unit;
    const float total = lineHeight * static_cast<float>(lines.size());
    const int row = Row(alignment);
    // The block's upper edge, with y pointing up. Two lines of 20 centred on 0 start at 20 and end
    // at -20.
    float top = row == 0 ? area.max().y : row == 1 ? area.center().y + total * 0.5f : area.y + total;
    const std::shared_ptr<Texture2D>& atlas = face->atlas();
    const Vector2 solid = face->SolidUv();
    // Zero size puts all four caret corners on one texel of the glyph atlas, so the caret can
    // batch with the glyphs.
    const Rect solidUv{solid.x, solid.y, 0, 0};

    for (const Line& line : lines) {
        const int column = Column(alignment);
        const float width = line.width * unit;
        float x = column == 0 ? area.x : column == 1 ? area.center().x - width * 0.5f : area.max().x - width;
        // Runs one step past the last glyph so a caret at the line's end is drawn before the break
        // below.
        for (std::size_t i = line.begin; i <= line.end; ++i) {
            if (static_cast<int>(i) == caretIndex_) {
                AddLocalQuad(mesh, {x, top - lineHeight, std::max(2.0f * unit, 1.0f), lineHeight}, solidUv,
                             vertexColor, atlas);
            }
            if (i == line.end) break;
            if (i > line.begin) x += face->Kerning(cps[i - 1], cps[i], px) * unit;
            const Font::Glyph& glyph = face->GetGlyph(cps[i], px);
            // A glyph without width adds no quad but still advances the pen.
            if (glyph.size.x > 0) {
                const Rect quad{x, top - glyph.size.y * unit, glyph.size.x * unit, glyph.size.y * unit};
                // The glyph's uv holds two corners, (x, y) and (z, w); the quad wants a corner and
                // a size.
                AddLocalQuad(mesh, quad,
                             {glyph.uv.x, glyph.uv.y, glyph.uv.z - glyph.uv.x, glyph.uv.w - glyph.uv.y},
                             vertexColor, atlas);
            }
            x += glyph.advance * unit;
        }
        top -= lineHeight;
    }
}

}  // namespace Engine
