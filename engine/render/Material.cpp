/*
 * Reads and writes shader properties by name, with a separate map for each value type. The colour
 * and tiling accessors are views onto the vector map under fixed names, so a generic SetVector on
 * those names and the typed accessor change the same value. A getter returns zero or null for a
 * name that was not set.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Engine {
namespace {
constexpr const char* textureTransformName = "_MainTex_ST";
}

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    // Both defaults must be stored, because a missing vector reads as zeros: the colour would be
    // transparent black and the tiling scale 0.
    SetVector(colorName, Vector4(1.0f));
    SetVector(textureTransformName, Vector4(1, 1, 0, 0));
}

std::shared_ptr<Material> Material::Clone() const {
    // The copy constructor duplicates the maps, but the shader and textures are shared pointers,
    // so both materials refer to the same ones.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    copy->path = {};
    return copy;
}

RenderQueue Material::queue() const {
    // Negative means no override. Without a shader either, the material counts as opaque.
    if (queueOverride_ >= 0) return static_cast<RenderQueue>(queueOverride_);
    return shader_ ? shader_->queue : RenderQueue::Opaque;
}

Color Material::color() const {
    const Vector4 v = GetVector(colorName);
    return {v.x, v.y, v.z, v.w};
}

void Material::color(const Color& value) {
    SetColor(colorName, value);
}

Vector2 Material::mainTextureScale() const {
    return Vector2(GetVector(textureTransformName));
}

void Material::mainTextureScale(const Vector2& value) {
    const Vector4 st = GetVector(textureTransformName);
    // Writes z and w back unchanged, so scale and offset can be set in either order.
    SetVector(textureTransformName, Vector4(value, st.z, st.w));
}

Vector2 Material::mainTextureOffset() const {
    const Vector4 st = GetVector(textureTransformName);
    return {st.z, st.w};
}

void Material::mainTextureOffset(const Vector2& value) {
    const Vector4 st = GetVector(textureTransformName);
    SetVector(textureTransformName, Vector4(st.x, st.y, value));
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    textures_[std::string(property)] = std::move(texture);
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

Vector4 Material::GetVector(std::string_view property) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? Vector4(0.0f) : it->second;
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    // A texture property set to null still counts as present.
    return floats_.contains(property) || vectors_.contains(property) || textures_.contains(property);
}

}  // namespace Engine
