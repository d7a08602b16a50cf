#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/GpuResource.h"
#include "engine/scene/Asset.h"

namespace Engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

// RGBA8 pixels, row 0 at the bottom (as GL samples them). Edits reach the GPU after Apply().
class Texture2D final : public Asset {
public:
    Texture2D(int width, int height);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;
    bool mipmaps = true;

    [[nodiscard]] Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    void Fill(const Color& color);
    [[nodiscard]] const std::vector<std::uint8_t>& RawPixels() const { return pixels_; }
    std::vector<std::uint8_t>& RawPixels() { return pixels_; }
    void Apply() { ++version_; }

    // PNG bytes, top row first as image files expect.
    [[nodiscard]] std::vector<std::uint8_t> EncodeToPNG() const;
    // Decodes PNG (or any stb-readable) bytes; null and `error` set when they are not an image.
    static std::shared_ptr<Texture2D> Decode(const std::vector<std::uint8_t>& bytes, std::string& error);
    // Writes the PNG file whole; false (and `error`) when the file cannot be written.
    bool WritePng(const std::filesystem::path& file, std::string& error) const;

    [[nodiscard]] std::uint64_t version() const { return version_; }
    std::unique_ptr<GpuResource>& Gpu() const { return gpu_; }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace Engine
