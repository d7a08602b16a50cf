#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"

namespace Engine {

class Texture2D;

// A DejaVu face from the system's fonts (fonts-dejavu-core) with a glyph cache: every glyph is
// rasterised once per pixel size into the shared glyph atlas, so text draws in few batches.
class Font final : public Asset {
public:
    // One cached glyph: where it sits in the atlas and how it sits on the line, in pixels.
    struct Glyph {
        Vector4 uv{0.0f};    // min uv (xy), max uv (zw)
        Vector2 size{0, 0};  // quad size; its top is at the ascent line
        float advance = 0;
    };

    // The face by file name without extension ("DejaVuSans-Bold"); null and one error when the
    // name is not a plain file name or the file cannot be opened.
    [[nodiscard]] static std::shared_ptr<Font> Load(std::string_view face);
    // DejaVu Sans, loaded once.
    [[nodiscard]] static std::shared_ptr<Font> Default();
    // The folder faces are read from.
    [[nodiscard]] static std::string FaceFolder();
    // A font asset file ({"kind": "font", "face": "DejaVuSans-Bold"}): the asset database's "font" kind.
    [[nodiscard]] static std::shared_ptr<Asset> LoadAsset(const std::string& path,
                                                          const nlohmann::json* description);

    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    [[nodiscard]] const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    [[nodiscard]] float Kerning(char32_t previous, char32_t next, int pixelSize);
    [[nodiscard]] float Ascent(int pixelSize);
    [[nodiscard]] float LineHeight(int pixelSize);

    [[nodiscard]] const std::shared_ptr<Texture2D>& atlas() const;
    // Texture coordinates of an always-opaque texel, for carets.
    [[nodiscard]] Vector2 SolidUv() const;

private:
    Font();
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

}  // namespace Engine
