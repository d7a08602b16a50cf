/*
 * Couples a shader with named floats, vectors and textures, plus an optional render queue that
 * takes precedence over the shader's. Typed accessors such as color() and mainTexture() forward to
 * the generic getters and setters, which work on the maps, and the map accessors expose the stored
 * values for reading in bulk. Values are stored without being checked against the shader.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Asset.h"

namespace Engine {

class Shader;
class Texture2D;

// A shader with its property values. "_MainTex" and "_Color" are the main texture and colour;
// "_MainTex_ST" holds tiling (xy) and offset (zw).
class Material final : public Asset {
public:
    static constexpr const char* mainTextureName = "_MainTex";
    static constexpr const char* colorName = "_Color";

    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    // A copy that can be edited without touching the original (per-renderer instances).
    [[nodiscard]] std::shared_ptr<Material> Clone() const;

    [[nodiscard]] const std::shared_ptr<Shader>& shader() const { return shader_; }
    // Replaces only the shader; the property values and any queue override stay as they were.
    void shader(std::shared_ptr<Shader> value) { shader_ = std::move(value); }
    // The shader's pass unless the material overrides it.
    [[nodiscard]] RenderQueue queue() const;
    void queue(RenderQueue value) { queueOverride_ = static_cast<int>(value); }

    [[nodiscard]] std::shared_ptr<Texture2D> mainTexture() const { return GetTexture(mainTextureName); }
    void mainTexture(std::shared_ptr<Texture2D> texture) { SetTexture(mainTextureName, std::move(texture)); }
    [[nodiscard]] Color color() const;
    void color(const Color& value);
    [[nodiscard]] Vector2 mainTextureScale() const;
    void mainTextureScale(const Vector2& value);
    [[nodiscard]] Vector2 mainTextureOffset() const;
    void mainTextureOffset(const Vector2& value);

    // Inserts the property or overwrites its old value. The key is copied into a std::string, so
    // the caller's view need not outlive the call.
    void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
    void SetVector(std::string_view property, const Vector4& value) {
        vectors_[std::string(property)] = value;
    }
    // Colours have no map of their own: r, g, b, a become x, y, z, w, so GetVector reads back what
    // was set here.
    void SetColor(std::string_view property, const Color& c) {
        SetVector(property, Vector4(c.r, c.g, c.b, c.a));
    }
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    [[nodiscard]] float GetFloat(std::string_view property) const;
    [[nodiscard]] Vector4 GetVector(std::string_view property) const;
    [[nodiscard]] std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    [[nodiscard]] bool HasProperty(std::string_view property) const;

    // A reference to the live map, iterated in name order; later sets show through it.
    [[nodiscard]] const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
    [[nodiscard]] const std::map<std::string, Vector4, std::less<>>& Vectors() const { return vectors_; }
    [[nodiscard]] const std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Textures() const {
        return textures_;
    }

private:
    std::shared_ptr<Shader> shader_;
    // -1 stands for no override; a value from 0 up is cast back to RenderQueue by queue().
    int queueOverride_ = -1;
    // std::less<> lets find and contains take a string_view without building a std::string for
    // each lookup.
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
};

}  // namespace Engine
