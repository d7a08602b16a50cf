#pragma once

#include <algorithm>
#include <array>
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

inline bool IsLit(const Engine::Color& c) {
    return std::max({c.r, c.g, c.b}) > 0.5f;
}

// Share of the region's lit pixels that `test` accepts.
template <typename Test>
float ShareOfLit(const Engine::Texture2D& picture, const Region& region, Test test) {
    const float lit = Share(picture, region, IsLit);
    if (lit == 0.0f) return 0.0f;
    return Share(picture, region, [&](const Engine::Color& c) { return IsLit(c) && test(c); }) / lit;
}

// The tube's lines in each theme, by the hue of the theme's texture.
using ColorTest = bool (*)(const Engine::Color&);
inline constexpr std::array<ColorTest, 4> themeLines{
    [](const Engine::Color& c) { return c.b > c.r + 0.4f && c.g > c.r + 0.4f; },  // neon grid: cyan
    [](const Engine::Color& c) { return c.b > c.g + 0.3f && c.r > c.g + 0.1f; },  // hex core: violet
    [](const Engine::Color& c) { return c.r > c.g + 0.3f && c.r > c.b + 0.5f; },  // magma: orange
    [](const Engine::Color& c) { return c.g > c.r + 0.3f && c.g > c.b; },         // aurora: green
};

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
