/*
 * Opens TrueType faces through SDL_ttf and turns characters into places in the shared glyph atlas
 * plus line metrics. Load checks that a face opens and hands it to a new font's cache, which keeps
 * one handle per pixel size and one glyph per character and size. GetGlyph answers from that cache
 * and rasterises on a miss, while kerning, ascent and line height ask the handle directly. The
 * atlas generation ties the fonts together: when it changes, cached places are dropped at the next
 * GetGlyph.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/system/InputGates.h"
#include "engine/ui/GlyphAtlas.h"

namespace Engine {

namespace {
// The size fills the upper 32 bits and the code point the lower 32, so pairs cannot collide: 'A'
// (0x41) at size 16 gives 0x1000000041.
std::uint64_t GlyphKey(char32_t codepoint, int pixelSize) {
    return (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
}

bool InitTtf() {
    if (TTF_WasInit() != 0) return true;
    if (TTF_Init() == 0) return true;
    Log::Error(std::string("ui: font library failed to start: ") + TTF_GetError());
    return false;
}
}  // namespace

std::shared_ptr<Asset> Font::LoadAsset(const std::string& path, const nlohmann::json* description) {
    // With no description the iterator is only a placeholder; the null test below must come first,
    // since it stops end() from being called on null.
    const auto face = description != nullptr ? description->find("face") : nlohmann::json::const_iterator{};
    if (description == nullptr || face == description->end() || !face->is_string()) {
        throw SceneLoadError("font asset '" + path + "' needs a \"face\" string");
    }
    auto font = Font::Load(face->get<std::string>());
    if (!font)
        throw SceneLoadError("font asset '" + path + "': face '" + face->get<std::string>() +
                             "' cannot be opened");
    return font;
}

struct Font::Cache {
    std::string file;
    // Owns the handles. A null entry records a size that failed to open, so the failure is logged
    // once and not retried.
    std::unordered_map<int, TTF_Font*> sizes;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::uint64_t atlasGeneration = 0;

    ~Cache() {
        for (auto& [size, face] : sizes) {
            if (face != nullptr) TTF_CloseFont(face);
        }
    }

    TTF_Font* Face(int pixelSize) {
        auto it = sizes.find(pixelSize);
        if (it != sizes.end()) return it->second;
        TTF_Font* face = TTF_OpenFont(file.c_str(), pixelSize);
        if (face == nullptr)
            Log::Error("ui: cannot open font '" + file + "' at size " + std::to_string(pixelSize));
        sizes.emplace(pixelSize, face);
        return face;
    }

    // Failures return what is known so far: without metrics the glyph is all zero, but one that
    // has no image still keeps its advance, so the text after it stays in place.
    Glyph Rasterise(char32_t codepoint, int pixelSize) {
        Glyph glyph;
        TTF_Font* face = Face(pixelSize);
        if (face == nullptr) return glyph;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(face, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return glyph;
        glyph.advance = static_cast<float>(advance);
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255});
        if (rendered == nullptr) return glyph;
        // RGBA32 fixes the byte order in memory on any platform, which puts coverage in byte 3,
        // the alpha offset passed to Write.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (surface == nullptr) return glyph;
        GlyphAtlas& atlas = GlyphAtlas::Shared();
        int x = 0, y = 0;
        if (atlas.Reserve(surface->w, surface->h, x, y)) {
            atlas.Write(x, y, surface->w, surface->h, static_cast<const std::uint8_t*>(surface->pixels),
                        surface->pitch, 3);
            // Pixels become fractions of the atlas side: a 32×64 glyph at (512, 256) gets uv (0.5,
            // 0.25) to (0.53125, 0.3125).
            constexpr auto side = static_cast<float>(GlyphAtlas::size);
            glyph.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
            glyph.uv = {static_cast<float>(x) / side, static_cast<float>(y) / side,
                        static_cast<float>(x + surface->w) / side, static_cast<float>(y + surface->h) / side};
        }
        SDL_FreeSurface(surface);
        return glyph;
    }
};

Font::Font() : cache_(std::make_unique<Cache>()) {}

// Defined here, where Cache is a complete type, because the unique_ptr needs that to delete it.
Font::~Font() = default;

std::string Font::FaceFolder() {
    return SPIRALRUN_FONT_DIR;
}

std::shared_ptr<Font> Font::Load(std::string_view face) {
    // The name becomes part of a path below, so it is checked before the join.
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
    // The probe handle is kept as the size 16 entry; the cache now owns and closes it.
    font->cache_->sizes.emplace(16, probe);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // A failed load is kept too: the result stays null for the rest of the run.
    static const std::shared_ptr<Font> font = Load("DejaVuSans");
    return font;
}

// The reference stays good while other glyphs are added, but not past a later call that finds a
// new atlas generation and clears the map, so copy what must last longer.
const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    // Places from before the atlas started again are gone.
    if (cache_->atlasGeneration != GlyphAtlas::Shared().generation()) {
        cache_->glyphs.clear();
        cache_->atlasGeneration = GlyphAtlas::Shared().generation();
    }
    const std::uint64_t key = GlyphKey(codepoint, pixelSize);
    auto it = cache_->glyphs.find(key);
    if (it != cache_->glyphs.end()) return it->second;
    const Glyph glyph = cache_->Rasterise(codepoint, pixelSize);
    // Empty glyphs from failures are stored as well, so they are not tried again until the cache
    // is cleared.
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

const std::shared_ptr<Texture2D>& Font::atlas() const {
    return GlyphAtlas::Shared().texture();
}

Vector2 Font::SolidUv() const {
    return GlyphAtlas::Shared().SolidUv();
}

}  // namespace Engine
