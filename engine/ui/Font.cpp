#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/InputGates.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/AssetDatabase.h"

namespace Engine {

namespace {
constexpr int atlasSize = 1024;
constexpr int solidSize = 4;  // opaque block in the atlas corner
constexpr int padding = 1;    // between glyphs, so bilinear sampling never bleeds

std::uint64_t GlyphKey(char32_t codepoint, int pixelSize) {
    return (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
}

bool InitTtf() {
    if (TTF_WasInit() != 0) return true;
    if (TTF_Init() == 0) return true;
    Log::Error(std::string("ui: font library failed to start: ") + TTF_GetError());
    return false;
}

std::shared_ptr<Asset> LoadFontAsset(const std::string& path, const nlohmann::json* description) {
    const auto face = description != nullptr ? description->find("face") : nlohmann::json::const_iterator{};
    if (description == nullptr || face == description->end() || !face->is_string()) {
        throw SceneLoadError("font asset '" + path + "' needs a \"face\" string");
    }
    auto font = Font::Load(face->get<std::string>());
    if (!font) throw SceneLoadError("font asset '" + path + "': face '" + face->get<std::string>() + "' cannot be opened");
    return font;
}

[[maybe_unused]] const bool fontKindRegistered = [] {
    AssetDatabase::RegisterKind("font", LoadFontAsset);
    return true;
}();
}  // namespace

struct Font::Cache {
    std::string file;
    std::unordered_map<int, TTF_Font*> sizes;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::shared_ptr<Texture2D> atlas = std::make_shared<Texture2D>(atlasSize, atlasSize);
    int penX = 0, penY = 0, rowHeight = 0;  // shelf packing, rows grow upwards
    std::uint64_t generation = 0;

    ~Cache() {
        for (auto& [size, face] : sizes) {
            if (face != nullptr) TTF_CloseFont(face);
        }
    }

    TTF_Font* Face(int pixelSize) {
        auto it = sizes.find(pixelSize);
        if (it != sizes.end()) return it->second;
        TTF_Font* face = TTF_OpenFont(file.c_str(), pixelSize);
        if (face == nullptr) Log::Error("ui: cannot open font '" + file + "' at size " + std::to_string(pixelSize));
        sizes.emplace(pixelSize, face);
        return face;
    }

    void ResetAtlas() {
        auto& pixels = atlas->RawPixels();
        std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
        for (int y = 0; y < solidSize; ++y) {
            for (int x = 0; x < solidSize; ++x) atlas->SetPixel(x, y, {1, 1, 1, 1});
        }
        glyphs.clear();
        penX = solidSize + padding;
        penY = 0;
        rowHeight = solidSize;
        atlas->Apply();
    }

    // A free spot for a w×h block, starting the atlas again when it is full.
    bool Reserve(int w, int h, int& x, int& y) {
        if (w + padding > atlasSize || h + padding > atlasSize) return false;
        if (penX + w + padding > atlasSize) {
            penX = 0;
            penY += rowHeight + padding;
            rowHeight = 0;
        }
        if (penY + h + padding > atlasSize) {
            ++generation;
            ResetAtlas();
            return Reserve(w, h, x, y);
        }
        x = penX;
        y = penY;
        penX += w + padding;
        rowHeight = std::max(rowHeight, h);
        return true;
    }

    Glyph Rasterise(char32_t codepoint, int pixelSize) {
        Glyph glyph;
        TTF_Font* face = Face(pixelSize);
        if (face == nullptr) return glyph;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(face, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return glyph;
        glyph.advance = static_cast<float>(advance);
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255});
        if (rendered == nullptr) return glyph;
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (surface == nullptr) return glyph;
        int x = 0, y = 0;
        if (Reserve(surface->w, surface->h, x, y)) {
            Blit(*surface, x, y);
            glyph.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
            glyph.uv = {static_cast<float>(x) / atlasSize, static_cast<float>(y) / atlasSize,
                        static_cast<float>(x + surface->w) / atlasSize, static_cast<float>(y + surface->h) / atlasSize};
        }
        SDL_FreeSurface(surface);
        return glyph;
    }

    // Copies the glyph's coverage as alpha over white; the surface's top row lands highest.
    void Blit(const SDL_Surface& surface, int x, int y) {
        auto& pixels = atlas->RawPixels();
        for (int row = 0; row < surface.h; ++row) {
            const auto* source = static_cast<const std::uint8_t*>(surface.pixels) + row * surface.pitch;
            const int atlasRow = y + surface.h - 1 - row;
            for (int col = 0; col < surface.w; ++col) {
                std::uint32_t argb = 0;
                std::memcpy(&argb, source + col * 4, 4);
                const auto index = static_cast<std::size_t>((atlasRow * atlasSize + x + col) * 4);
                pixels[index] = pixels[index + 1] = pixels[index + 2] = 255;
                pixels[index + 3] = static_cast<std::uint8_t>(argb >> 24);
            }
        }
        atlas->Apply();
    }
};

Font::Font() : cache_(std::make_unique<Cache>()) {
    cache_->atlas->mipmaps = false;
    cache_->atlas->wrapMode = WrapMode::Clamp;
    cache_->atlas->filterMode = FilterMode::Bilinear;
    cache_->ResetAtlas();
}

Font::~Font() = default;

std::string Font::FaceFolder() { return "/usr/share/fonts/truetype/dejavu"; }

std::shared_ptr<Font> Font::Load(std::string_view face) {
    if (!InputGates::IsSafeFileName(face)) {
        Log::Error("ui: font face '" + std::string(face) + "' is not a plain file name");
        return nullptr;
    }
    if (!InitTtf()) return nullptr;
    const std::string file = FaceFolder() + "/" + std::string(face) + ".ttf";
    TTF_Font* probe = TTF_OpenFont(file.c_str(), 16);
    if (probe == nullptr) {
        Log::Error("ui: cannot open font '" + file + "': " + TTF_GetError());
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->name = std::string(face);
    font->cache_->file = file;
    font->cache_->sizes.emplace(16, probe);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static const std::shared_ptr<Font> font = Load("DejaVuSans");
    return font;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    const std::uint64_t key = GlyphKey(codepoint, pixelSize);
    auto it = cache_->glyphs.find(key);
    if (it != cache_->glyphs.end()) return it->second;
    const Glyph glyph = cache_->Rasterise(codepoint, pixelSize);
    return cache_->glyphs.emplace(key, glyph).first->second;
}

float Font::Kerning(char32_t previous, char32_t next, int pixelSize) {
    TTF_Font* face = cache_->Face(pixelSize);
    return face != nullptr ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face, previous, next)) : 0.0f;
}

float Font::Ascent(int pixelSize) {
    TTF_Font* face = cache_->Face(pixelSize);
    return face != nullptr ? static_cast<float>(TTF_FontAscent(face)) : 0.0f;
}

float Font::LineHeight(int pixelSize) {
    TTF_Font* face = cache_->Face(pixelSize);
    return face != nullptr ? static_cast<float>(TTF_FontLineSkip(face)) : 0.0f;
}

const std::shared_ptr<Texture2D>& Font::atlas() const { return cache_->atlas; }

Vector2 Font::SolidUv() const {
    const float center = static_cast<float>(solidSize) * 0.5f / atlasSize;
    return {center, center};
}

std::uint64_t Font::generation() const { return cache_->generation; }

}  // namespace Engine
