#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"

namespace Engine {

class Texture2D;

// A rectangle of a texture (in pixels, origin bottom-left) with a pivot (0..1), for UI images.
class Sprite final : public Asset {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Vector4& rect,
                                          const Vector2& pivot = Vector2(0.5f));

    [[nodiscard]] const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // x, y, width, height in pixels.
    [[nodiscard]] const Vector4& rect() const { return rect_; }
    [[nodiscard]] const Vector2& pivot() const { return pivot_; }
    // The rectangle in texture coordinates: min uv (xy) and max uv (zw).
    [[nodiscard]] Vector4 uvRect() const;

private:
    std::shared_ptr<Texture2D> texture_;
    Vector4 rect_{0.0f};
    Vector2 pivot_{0.5f};
};

}  // namespace Engine
