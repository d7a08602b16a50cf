#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/system/AtomicFile.h"
#include "engine/system/BoundedFile.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>
#ifndef __EMSCRIPTEN__
#include <zlib.h>

#include <cstdlib>

namespace {
// zlib's fastest level deflates our frames about three times quicker than stb's own compressor,
// into files a little smaller. The browser build has no zlib and keeps stb's.
unsigned char* DeflateWithZlib(unsigned char* data, int size, int* packedSize, int /*quality*/) {
    uLongf bound = compressBound(static_cast<uLong>(size));
    auto* packed = static_cast<unsigned char*>(std::malloc(bound));
    if (packed == nullptr ||
        compress2(packed, &bound, data, static_cast<uLong>(size), Z_BEST_SPEED) != Z_OK) {
        std::free(packed);
        return nullptr;
    }
    *packedSize = static_cast<int>(bound);
    return packed;
}
}  // namespace
#define STBIW_ZLIB_COMPRESS DeflateWithZlib
#endif
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace Engine {
namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Texture2D::Texture2D(int width, int height) : Texture2D(width, height, Unpainted{}) {
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
}

Texture2D::Texture2D(int width, int height, Unpainted) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("texture size must be positive, got " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
}

std::shared_ptr<Texture2D> Texture2D::Painted(int width, int height, std::function<void(Texture2D&)> paint) {
    std::shared_ptr<Texture2D> texture(new Texture2D(width, height, Unpainted{}));
    texture->paint_ = std::move(paint);
    return texture;
}

void Texture2D::PaintNow() const {
    // Taken first: the painter edits through the accessors that brought us here.
    const std::function<void(Texture2D&)> paint = std::move(paint_);
    paint_ = nullptr;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255);
    // The object itself was made mutable (Painted hands out a non-const one); only painting is deferred.
    paint(const_cast<Texture2D&>(*this));
}

Color Texture2D::GetPixel(int x, int y) const {
    if (paint_) PaintNow();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (paint_) PaintNow();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    pixels_[i] = ToByte(color.r);
    pixels_[i + 1] = ToByte(color.g);
    pixels_[i + 2] = ToByte(color.b);
    pixels_[i + 3] = ToByte(color.a);
}

void Texture2D::Fill(const Color& color) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) SetPixel(x, y, color);
    }
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    if (paint_) PaintNow();
    // One filter for every row (each minus the row above) rather than trying all five on every row:
    // a fraction of the time for files of the same size on our frames. The level is stb's, where
    // stb compresses.
    stbi_write_png_compression_level = 4;
    stbi_write_force_png_filter = 2;
    std::vector<std::uint8_t> png;
    const int stride = width_ * 4;
    // Image rows run top-down; ours bottom-up: start at the last row and step backwards.
    const std::uint8_t* lastRow =
        pixels_.data() + static_cast<std::size_t>(height_ - 1) * static_cast<std::size_t>(stride);
    stbi_write_png_to_func(AppendBytes, &png, width_, height_, 4, lastRow, -stride);
    return png;
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::vector<std::uint8_t>& bytes, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (data == nullptr) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h);
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int row = 0; row < h; ++row) {
        std::copy_n(
            data + static_cast<std::size_t>(h - 1 - row) * stride, stride,
            texture->pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * stride));
    }
    stbi_image_free(data);
    return texture;
}

bool Texture2D::WritePng(const std::filesystem::path& file, std::string& error) const {
    const auto png = EncodeToPNG();
    // Written beside and renamed over: a FIFO or device at the name is replaced, never written into.
    const std::string problem =
        AtomicFile::Replace(file, {std::string_view(reinterpret_cast<const char*>(png.data()), png.size())},
                            AtomicFile::Durability::Saved);
    if (!problem.empty()) {
        error = "could not write '" + file.string() + "': " + problem;
        return false;
    }
    return true;
}

std::string Texture2D::CheckPngFile(const std::filesystem::path& file) {
    // A screen-sized picture is a few MiB; far more is no picture of ours.
    constexpr std::size_t maxPngBytes = std::size_t{64} << 20;
    // Every PNG ends with an empty IEND chunk: its length, type and checksum.
    constexpr std::string_view closingChunk{"\0\0\0\0IEND\xAE\x42\x60\x82", 12};
    std::string problem;
    const std::optional<std::string> bytes = BoundedFile::Read(file, maxPngBytes, problem);
    if (!bytes) return problem;
    if (bytes->empty()) return "is empty";
    if (!bytes->ends_with(closingChunk)) return "is cut short (no closing chunk)";
    std::string error;
    if (!Decode(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), error))
        return "does not decode: " + error;
    return {};
}

}  // namespace Engine
