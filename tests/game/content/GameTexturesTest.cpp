/*
 * Draws flags and icons in memory and judges them by reading pixels back. Flags are sampled at
 * chosen points whose band, cross or background follows from the layout. Icons are measured
 * through their alpha: how much is covered, how wide the edges are and how far two glyphs differ.
 * Invalid definitions must throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/Texture2D.h"
#include "game/content/GameTextures.h"
#include "game/content/IconGlyphs.h"

namespace {

using namespace Engine;
using Halvex::Spiralrun::FlagDef;
using Halvex::Spiralrun::GameTextures;
using Halvex::Spiralrun::IconBadge;
using Halvex::Spiralrun::IconDef;
using Halvex::Spiralrun::IconGlyphs;

// The default tolerance is one and a half steps of an 8-bit channel, which leaves room for
// rounding. Alpha is not compared.
void ExpectColorNear(const Color& actual, const Color& expected, float tolerance = 1.5f / 255.0f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST(FlagTexture, BandsRunFromTheTopOrTheLeftAndTheCrossLiesOverThem) {
    const Color red{1, 0, 0, 1}, gold{1, 0.8f, 0, 1}, white{1, 1, 1, 1}, plate{0, 0, 0.2f, 0.9f};
    FlagDef stacked;
    // Three bands over 30 rows are 10 rows each, so row 15 lies well inside the middle one.
    stacked.width = 30;
    stacked.height = 30;
    stacked.bands = {red, gold, white};
    const auto t = GameTextures::Flag(stacked);
    ExpectColorNear(t->GetPixel(15, 29), red);  // rows run from the bottom: the top row is the first band
    ExpectColorNear(t->GetPixel(15, 15), gold);
    ExpectColorNear(t->GetPixel(15, 0), white);

    FlagDef onPlate = stacked;
    onPlate.vertical = true;
    // The flag takes the left 15 of 30 columns, with bands 5 columns wide: 0 to 4 red, 5 to 9
    // gold, 10 to 14 white. Column 7 would be gold without the cross, and column 25 lies beyond
    // the flag.
    onPlate.share = 0.5f;
    onPlate.background = plate;
    onPlate.crossColor = red;
    onPlate.crossWidth = 0.2f;
    const auto p = GameTextures::Flag(onPlate);
    ExpectColorNear(p->GetPixel(1, 2), red);     // first band, left
    ExpectColorNear(p->GetPixel(13, 2), white);  // last band of the flag's half
    ExpectColorNear(p->GetPixel(3, 15), red);    // the cross's bar
    ExpectColorNear(p->GetPixel(7, 2), red);     // the cross's upright, at the flag's own middle
    ExpectColorNear(p->GetPixel(25, 15), plate);
    EXPECT_THROW(GameTextures::Flag(FlagDef{.bands = {}}), std::invalid_argument);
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
    return GameTextures::Icon(def);
}

class IconGlyph : public ::testing::TestWithParam<std::string_view> {};

// The same shapes at a phone's and a desktop's size: the covered area does not depend on the
// resolution, edges are a pixel of blend wide, and the corners stay see-through.
TEST_P(IconGlyph, KeepsItsShapeAndSharpEdgesAtEverySize) {
    const auto small = GlyphIcon(GetParam(), 48);
    const auto large = GlyphIcon(GetParam(), 128);
    const float covered = AlphaShare(*large, 0.5f, 1.0f);
    // These wide limits catch a glyph that drew almost nothing or filled the whole square.
    EXPECT_GT(covered, 0.08f);
    EXPECT_LT(covered, 0.98f);
    EXPECT_NEAR(AlphaShare(*small, 0.5f, 1.0f), covered, 0.04f);
    // Alpha between the two limits counts as edge blend; at 128 pixels a side, a tenth is about
    // 1638 pixels.
    EXPECT_LT(AlphaShare(*large, 0.05f, 0.95f), 0.1f) << "blurred edges";
    EXPECT_EQ(large->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(large->GetPixel(127, 127).a, 0.0f);
    EXPECT_EQ(large->wrapMode, WrapMode::Clamp) << "a repeating icon bleeds its far edge in";
}

// The glyph names become test names, so they must be unique and use characters GoogleTest accepts
// there. A name added to the list gets its own case.
INSTANTIATE_TEST_SUITE_P(Every, IconGlyph, ::testing::ValuesIn(IconGlyphs::Names()),
                         [](const auto& param) { return std::string(param.param); });

TEST(Icon, EveryGlyphLooksDifferentFromEveryOther) {
    const auto names = IconGlyphs::Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto a = GlyphIcon(names[i], 32);
        // Starting after i compares a pair once and skips comparing a glyph with itself.
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            const auto b = GlyphIcon(names[j], 32);
            float difference = 0.0f;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x)
                    difference += std::abs(a->GetPixel(x, y).a - b->GetPixel(x, y).a);
            }
            // The mean difference must pass 0.05, a sum of 51.2 over 1024 pixels: about 52 pixels
            // that are solid in one icon and empty in the other.
            EXPECT_GT(difference / (32.0f * 32.0f), 0.05f) << names[i] << " and " << names[j];
        }
    }
}

// A toggle lays its "on" icon over its "off" one: the disc must hide everything under it.
TEST(Icon, DiscBadgeIsOpaqueWithTheGlyphCutInItsOwnColour) {
    // The size stays at its default, which the loops below take to be 128.
    IconDef def;
    def.glyph = "soundOn";
    def.badge = IconBadge::Disc;
    def.color = {0.0f, 0.0f, 0.2f, 1.0f};
    def.badgeColor = {1.0f, 1.0f, 1.0f, 1.0f};
    const auto icon = GameTextures::Icon(def);
    int glyphPixels = 0, discPixels = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Maps pixel centres to -1..1 across the icon: x = 0 gives 0.5 / 64 - 1 = -0.992 and x
            // = 127 gives 0.992.
            const float dx = (static_cast<float>(x) + 0.5f) / 64.0f - 1.0f,
                        dy = (static_cast<float>(y) + 0.5f) / 64.0f - 1.0f;
            // Stops short of the rim, where the disc's edge blends into transparency.
            if (dx * dx + dy * dy > 0.92f * 0.92f) continue;
            const Color c = icon->GetPixel(x, y);
            ASSERT_GT(c.a, 0.99f) << x << "," << y;
            // Red near 0 marks the glyph and red near 1 the disc; blended pixels between them
            // count as neither.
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
        // Reached if the call returns normally; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("sparkle"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("leaderboard"), std::string::npos) << error.what();
    }
    // The glyph is a known one here, so the size alone must cause the refusal.
    EXPECT_THROW((void)GlyphIcon("pause", 4), std::invalid_argument);
}

}  // namespace
