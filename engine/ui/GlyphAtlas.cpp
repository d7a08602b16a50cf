/*
 * Packs small blocks into one square texture, left to right in rows as tall as their tallest
 * block. Reserve hands out a place and Write fills it. When no row is left, everything is wiped
 * and the generation goes up, which makes all places handed out earlier invalid.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace Engine {

namespace {
constexpr int solidSize = 4;
constexpr int padding = 1;  // between blocks, so bilinear sampling never bleeds
}  // namespace

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : texture_(std::make_shared<Texture2D>(size, size)) {
    texture_->name = "glyph atlas";
    texture_->mipmaps = false;
    texture_->wrapMode = WrapMode::Clamp;
    texture_->filterMode = FilterMode::Bilinear;
    Reset();
}

Vector2 GlyphAtlas::SolidUv() const {
    // The middle of the block, 2/1024, is far enough from its edges that bilinear sampling reads
    // opaque texels only.
    const float center = static_cast<float>(solidSize) * 0.5f / size;
    return {center, center};
}

void GlyphAtlas::Reset() {
    auto& pixels = texture_->RawPixels();
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
    for (int y = 0; y < solidSize; ++y) {
        for (int x = 0; x < solidSize; ++x) texture_->SetPixel(x, y, {1, 1, 1, 1});
    }
    penX_ = solidSize + padding;
    penY_ = 0;
    rowHeight_ = solidSize;
    texture_->Apply();
}

bool GlyphAtlas::Reserve(int w, int h, int& x, int& y) {
    // Turns away blocks that would not fit even after a reset, so the retry below runs at most
    // once. The tallest that passes, 1018, fits exactly under the solid block's row: 5 + 1018 + 1
    // = 1024.
    if (w + padding > size || h + solidSize + 2 * padding > size) return false;
    if (penX_ + w + padding > size) {
        penX_ = 0;
        penY_ += rowHeight_ + padding;
        rowHeight_ = 0;
    }
    if (penY_ + h + padding > size) {
        ++generation_;
        Reset();
        return Reserve(w, h, x, y);
    }
    x = penX_;
    y = penY_;
    penX_ += w + padding;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

void GlyphAtlas::Write(int x, int y, int w, int h, const std::uint8_t* rows, int pitch, int alphaOffset) {
    auto& pixels = texture_->RawPixels();
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* source = rows + static_cast<std::ptrdiff_t>(row) * pitch;
        // Source rows run downwards and atlas rows upwards: with y = 5 and h = 10, row 0 lands on
        // 14 and row 9 on 5.
        const int atlasRow = y + h - 1 - row;
        for (int col = 0; col < w; ++col) {
            const auto index = static_cast<std::size_t>((atlasRow * size + x + col) * 4);
            pixels[index] = pixels[index + 1] = pixels[index + 2] = 255;
            pixels[index + 3] = source[col * 4 + alphaOffset];
        }
    }
    texture_->Apply();
}

}  // namespace Engine
