#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/render/IconGlyphs.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureGenerator.h"

namespace {

using namespace Engine;

void ExpectColorNear(const Color& actual, const Color& expected, float tolerance = 1.5f / 255.0f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

struct PatternCase {
    const char* name;
    std::function<std::shared_ptr<Texture2D>()> make;
    int periodX;  // pixels after which the pattern repeats across
    int periodY;
};

class GeneratedPattern : public ::testing::TestWithParam<PatternCase> {};

// Seamless tiling: the pattern repeats with its period and wraps at the texture's edges.
TEST_P(GeneratedPattern, RepeatsWithItsPeriodAndWrapsAtTheEdges) {
    const auto texture = GetParam().make();
    const int w = texture->width(), h = texture->height();
    for (int y = 0; y < h; y += 7) {
        for (int x = 0; x < w; x += 5) {
            const Color here = texture->GetPixel(x, y);
            const Color across =
                texture->GetPixel((x + GetParam().periodX) % w, (y + GetParam().periodY) % h);
            ExpectColorNear(across, here, 3.0f / 255.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GeneratedPattern,
    ::testing::Values(PatternCase{"grid",
                                  [] {
                                      return TextureGenerator::Grid({128, 64, {}, {}, 4, 2, 0.05f, 0.1f});
                                  },
                                  32, 32},
                      PatternCase{"hexagons", [] { return TextureGenerator::Hexagons({}); }, 64, 0},
                      PatternCase{"stripes", [] { return TextureGenerator::Stripes({}); }, 0, 64},
                      PatternCase{"gradient", [] { return TextureGenerator::Gradient({}); }, 1, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(GridTexture, LinesOnCellEdgesAndBackgroundInCells) {
    GridDef def;
    def.width = def.height = 64;
    def.cellsX = def.cellsY = 2;
    def.background = {0, 0, 0.2f, 1};
    def.line = {0, 1, 1, 1};
    def.glow = 0;
    const auto t = TextureGenerator::Grid(def);
    ExpectColorNear(t->GetPixel(0, 10), def.line);
    ExpectColorNear(t->GetPixel(32, 10), def.line);
    ExpectColorNear(t->GetPixel(16, 16), def.background);
}

TEST(StripesTexture, AlternatesItsTwoColours) {
    StripesDef def;
    def.width = 8;
    def.height = 80;
    def.count = 2;
    def.duty = 0.5f;
    def.softness = 0;
    const auto t = TextureGenerator::Stripes(def);
    ExpectColorNear(t->GetPixel(3, 20), def.colorB);  // middle of the first period
    ExpectColorNear(t->GetPixel(3, 1), def.colorA);   // its edge
    ExpectColorNear(t->GetPixel(3, 60), def.colorB);
}

TEST(GradientTexture, RunsFromOneColourToTheOther) {
    GradientDef def;
    def.mirrored = false;
    const auto t = TextureGenerator::Gradient(def);
    ExpectColorNear(t->GetPixel(0, 0), def.from, 0.01f);
    ExpectColorNear(t->GetPixel(0, def.height - 1), def.to, 0.01f);
}

TEST(FlagTexture, BandsRunFromTheTopOrTheLeftAndTheCrossLiesOverThem) {
    const Color red{1, 0, 0, 1}, gold{1, 0.8f, 0, 1}, white{1, 1, 1, 1}, plate{0, 0, 0.2f, 0.9f};
    FlagDef stacked;
    stacked.width = 30;
    stacked.height = 30;
    stacked.bands = {red, gold, white};
    const auto t = TextureGenerator::Flag(stacked);
    ExpectColorNear(t->GetPixel(15, 29), red);  // rows run from the bottom: the top row is the first band
    ExpectColorNear(t->GetPixel(15, 15), gold);
    ExpectColorNear(t->GetPixel(15, 0), white);

    FlagDef onPlate = stacked;
    onPlate.vertical = true;
    onPlate.share = 0.5f;
    onPlate.background = plate;
    onPlate.crossColor = red;
    onPlate.crossWidth = 0.2f;
    const auto p = TextureGenerator::Flag(onPlate);
    ExpectColorNear(p->GetPixel(1, 2), red);     // first band, left
    ExpectColorNear(p->GetPixel(13, 2), white);  // last band of the flag's half
    ExpectColorNear(p->GetPixel(3, 15), red);    // the cross's bar
    ExpectColorNear(p->GetPixel(7, 2), red);     // the cross's upright, at the flag's own middle
    ExpectColorNear(p->GetPixel(25, 15), plate);
    EXPECT_THROW(TextureGenerator::Flag(FlagDef{.bands = {}}), std::invalid_argument);
}

TEST(HexagonsTexture, CentresAreBackgroundAndEdgesAreLines) {
    HexagonsDef def;
    def.width = 100;
    def.height = 173;
    def.cellsX = 1;
    def.glow = 0;
    const auto t = TextureGenerator::Hexagons(def);
    // One hexagon sits at the centre of a lattice cell; another is centred on the corners.
    ExpectColorNear(t->GetPixel(50, 86), def.background);
    ExpectColorNear(t->GetPixel(0, 86), def.line);
}

TEST(Texture2D, PngRoundTripKeepsPixelsAndOrientation) {
    Texture2D original(3, 2);
    original.Fill({0, 0, 0, 1});
    original.SetPixel(0, 0, {1, 0, 0, 1});     // bottom-left
    original.SetPixel(2, 1, {0, 0, 1, 0.5f});  // top-right
    std::string error;
    const auto decoded = Texture2D::Decode(original.EncodeToPNG(), error);
    ASSERT_TRUE(decoded) << error;
    ASSERT_EQ(decoded->width(), 3);
    ASSERT_EQ(decoded->height(), 2);
    EXPECT_EQ(decoded->RawPixels(), original.RawPixels());
}

TEST(Texture2D, DecodingSomethingElseFailsWithAReason) {
    std::string error;
    EXPECT_FALSE(Texture2D::Decode({'n', 'o', 't', ' ', 'p', 'n', 'g'}, error));
    EXPECT_FALSE(error.empty());
}

// Share of the icon's pixels whose alpha lies in (low, high].
float AlphaShare(const Texture2D& icon, float low, float high) {
    int count = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const float a = icon.GetPixel(x, y).a;
            if (a > low && a <= high) ++count;
        }
    }
    return static_cast<float>(count) / static_cast<float>(icon.width() * icon.height());
}

std::shared_ptr<Texture2D> GlyphIcon(std::string_view glyph, int size, IconBadge badge = IconBadge::None) {
    IconDef def;
    def.glyph = std::string(glyph);
    def.size = size;
    def.badge = badge;
    return TextureGenerator::Icon(def);
}

class IconGlyph : public ::testing::TestWithParam<std::string_view> {};

// The same shapes at a phone's and a desktop's size: the covered area does not depend on the
// resolution, edges are a pixel of blend wide, and the corners stay see-through.
TEST_P(IconGlyph, KeepsItsShapeAndSharpEdgesAtEverySize) {
    const auto small = GlyphIcon(GetParam(), 48);
    const auto large = GlyphIcon(GetParam(), 128);
    const float covered = AlphaShare(*large, 0.5f, 1.0f);
    EXPECT_GT(covered, 0.08f);
    EXPECT_LT(covered, 0.98f);
    EXPECT_NEAR(AlphaShare(*small, 0.5f, 1.0f), covered, 0.04f);
    EXPECT_LT(AlphaShare(*large, 0.05f, 0.95f), 0.1f) << "blurred edges";
    EXPECT_EQ(large->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(large->GetPixel(127, 127).a, 0.0f);
    EXPECT_EQ(large->wrapMode, WrapMode::Clamp) << "a repeating icon bleeds its far edge in";
}

INSTANTIATE_TEST_SUITE_P(Every, IconGlyph, ::testing::ValuesIn(IconGlyphs::Names()),
                         [](const auto& param) { return std::string(param.param); });

TEST(Icon, EveryGlyphLooksDifferentFromEveryOther) {
    const auto names = IconGlyphs::Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto a = GlyphIcon(names[i], 32);
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            const auto b = GlyphIcon(names[j], 32);
            float difference = 0.0f;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) difference += std::abs(a->GetPixel(x, y).a - b->GetPixel(x, y).a);
            }
            EXPECT_GT(difference / (32.0f * 32.0f), 0.05f) << names[i] << " and " << names[j];
        }
    }
}

// A toggle lays its "on" icon over its "off" one: the disc must hide everything under it.
TEST(Icon, DiscBadgeIsOpaqueWithTheGlyphCutInItsOwnColour) {
    IconDef def;
    def.glyph = "soundOn";
    def.badge = IconBadge::Disc;
    def.color = {0.0f, 0.0f, 0.2f, 1.0f};
    def.badgeColor = {1.0f, 1.0f, 1.0f, 1.0f};
    const auto icon = TextureGenerator::Icon(def);
    int glyphPixels = 0, discPixels = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / 64.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / 64.0f - 1.0f;
            if (dx * dx + dy * dy > 0.92f * 0.92f) continue;
            const Color c = icon->GetPixel(x, y);
            ASSERT_GT(c.a, 0.99f) << x << "," << y;
            if (c.r < 0.05f && c.b > 0.15f) ++glyphPixels;
            if (c.r > 0.95f) ++discPixels;
        }
    }
    EXPECT_GT(glyphPixels, 500);
    EXPECT_GT(discPixels, glyphPixels);
}

TEST(Icon, AnUnknownGlyphOrSizeIsRefusedNamingTheKnownGlyphs) {
    try {
        (void)GlyphIcon("sparkle", 64);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("sparkle"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("leaderboard"), std::string::npos) << error.what();
    }
    EXPECT_THROW((void)GlyphIcon("pause", 4), std::invalid_argument);
}

}  // namespace
