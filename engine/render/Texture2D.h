#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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
    // A texture whose pixels `paint` makes when they are first needed (drawn, read or edited), so a
    // procedural texture that is not on screen costs nothing at start-up.
    [[nodiscard]] static std::shared_ptr<Texture2D> Painted(int width, int height,
                                                            std::function<void(Texture2D&)> paint);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;
    bool mipmaps = true;

    [[nodiscard]] Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    void Fill(const Color& color);
    [[nodiscard]] const std::vector<std::uint8_t>& RawPixels() const {
        if (paint_) PaintNow();
        return pixels_;
    }
    std::vector<std::uint8_t>& RawPixels() {
        if (paint_) PaintNow();
        return pixels_;
    }
    void Apply() { ++version_; }

    // PNG bytes, top row first as image files expect.
    [[nodiscard]] std::vector<std::uint8_t> EncodeToPNG() const;
    // Decodes PNG (or any stb-readable) bytes; null and `error` set when they are not an image.
    static std::shared_ptr<Texture2D> Decode(const std::vector<std::uint8_t>& bytes, std::string& error);
    // Writes the PNG file whole; false (and `error`) when the file cannot be written.
    bool WritePng(const std::filesystem::path& file, std::string& error) const;
    // Empty when `file` is a whole PNG (not empty, ending in its closing chunk) that decodes; else
    // what is wrong with it ("is empty", "is cut short", the decoder's complaint...).
    [[nodiscard]] static std::string CheckPngFile(const std::filesystem::path& file);

    [[nodiscard]] std::uint64_t version() const { return version_; }
    std::unique_ptr<GpuResource>& Gpu() const { return gpu_; }

private:
    struct Unpainted {};
    Texture2D(int width, int height, Unpainted);
    void PaintNow() const;

    int width_;
    int height_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::function<void(Texture2D&)> paint_;
    std::uint64_t version_ = 1;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace Engine
