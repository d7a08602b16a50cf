#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Engine {

// Typed reads of a procedural asset's parameters with defaults; a value of the wrong type throws
// SceneLoadError naming the asset file and the parameter.
class AssetParams {
public:
    AssetParams(std::string path, const nlohmann::json& description);

    [[nodiscard]] float Float(std::string_view key, float fallback) const;
    [[nodiscard]] int Int(std::string_view key, int fallback) const;
    [[nodiscard]] bool Bool(std::string_view key, bool fallback) const;
    [[nodiscard]] std::string String(std::string_view key, std::string_view fallback) const;
    // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    [[nodiscard]] Color ColorValue(std::string_view key, const Color& fallback) const;
    [[nodiscard]] Vector2 Vec2(std::string_view key, const Vector2& fallback) const;
    [[nodiscard]] Vector3 Vec3(std::string_view key, const Vector3& fallback) const;
    [[nodiscard]] Vector4 Vec4(std::string_view key, const Vector4& fallback) const;
    [[nodiscard]] bool Has(std::string_view key) const;
    [[nodiscard]] const nlohmann::json* Find(std::string_view key) const;
    [[noreturn]] void Fail(std::string_view key, std::string_view reason) const;
    [[nodiscard]] const std::string& path() const { return path_; }

    // One value as a colour; false when it is not one.
    static bool ParseColor(const nlohmann::json& value, Color& out);

private:
    std::string path_;
    const nlohmann::json& description_;
};

}  // namespace Engine
