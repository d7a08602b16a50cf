#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

namespace Engine {

class Texture2D;

// The one texture every font's glyphs are packed into, with an opaque block in its corner that
// plain-colour images draw with, so text and panels share batches. Shelf-packed; when full it
// starts again empty and counts a new generation, and fonts drop their cached places.
class GlyphAtlas {
public:
    static constexpr int size = 1024;

    [[nodiscard]] static GlyphAtlas& Shared();

    [[nodiscard]] const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    [[nodiscard]] Vector2 SolidUv() const;
    [[nodiscard]] std::uint64_t generation() const { return generation_; }

    // A free w×h block's lower-left corner; false when the block can never fit.
    bool Reserve(int w, int h, int& x, int& y);
    // Writes white pixels with the given coverage; `rows` top row first, `pitch` bytes apart,
    // four bytes per pixel with coverage in the byte at `alphaOffset`.
    void Write(int x, int y, int w, int h, const std::uint8_t* rows, int pitch, int alphaOffset);

private:
    GlyphAtlas();
    void Reset();

    std::shared_ptr<Texture2D> texture_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace Engine
