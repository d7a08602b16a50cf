/*
 * Builds sprites over a shared texture and converts their pixel rectangle to texture coordinates.
 * The one-argument Create covers the whole texture and hands on to the other.
 */
#include "engine/render/Sprite.h"

#include <stdexcept>

#include "engine/render/Texture2D.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    if (!texture) throw std::invalid_argument("a sprite needs a texture");
    // Measured before the move below empties the pointer.
    const Vector4 whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Create(std::move(texture), whole);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Vector4& rect,
                                       const Vector2& pivot) {
    if (!texture) throw std::invalid_argument("a sprite needs a texture");
    auto sprite = std::make_shared<Sprite>();
    sprite->name = texture->name;
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    return sprite;
}

// Divides both corners by the texture size: rect (64, 0, 128, 256) on a 256x256 texture gives
// (0.25, 0, 0.75, 1).
Vector4 Sprite::uvRect() const {
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    return {rect_.x / w, rect_.y / h, (rect_.x + rect_.z) / w, (rect_.y + rect_.w) / h};
}

}  // namespace Engine
