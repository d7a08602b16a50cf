#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture2D.h"

namespace Testing {

// A screen area in pixels from the top-left corner, as the picture is looked at.
struct Region {
    int left;
    int top;
    int right;
    int bottom;
};

inline bool IsCyan(const Engine::Color& c) {
    return c.r < 0.35f && c.g > 0.6f && c.b > 0.7f;
}
inline bool IsBrightTubeLine(const Engine::Color& c) {
    return c.r > 0.45f && c.g < 0.6f && c.b > 0.8f;
}
inline bool IsLight(const Engine::Color& c) {
    return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
}

// Share of the region's pixels that `test` accepts; the texture's rows run from the bottom.
template <typename Test>
float Share(const Engine::Texture2D& frame, const Region& region, Test test) {
    int hits = 0;
    int total = 0;
    for (int y = region.top; y < region.bottom; ++y) {
        for (int x = region.left; x < region.right; ++x) {
            ++total;
            if (test(frame.GetPixel(x, frame.height() - 1 - y))) ++hits;
        }
    }
    return total == 0 ? 0.0f : static_cast<float>(hits) / static_cast<float>(total);
}

// The picture in a PNG file, or null with `error` saying why.
inline std::shared_ptr<Engine::Texture2D> ReadPng(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return Engine::Texture2D::Decode(bytes, error);
}

// Where the screenshot tests keep their pictures for a person to look at: beside the built game.
inline std::filesystem::path ScreenshotFolder() {
    const auto folder = std::filesystem::path(SPIRALRUN_EXECUTABLE).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace Testing
