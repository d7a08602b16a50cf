/*
 * Checks generated textures by sampling their pixels: patterns tile, painting waits for the first
 * read, and each pattern puts its colours where its definition asks. Tiling is one parameterized
 * test run over a table of patterns with their periods. The tests of single patterns pick sizes
 * that put sample points on known features, and turn glow or softness off where it would blend the
 * colours. The last tests cover PNG encoding and the failure to decode other data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureGenerator.h"

namespace {

using namespace Engine;

// The default tolerance is one and a half steps of an 8-bit channel, which leaves room for
// rounding. Alpha is not compared.
void ExpectColorNear(const Color& actual, const Color& expected, float tolerance = 1.5f / 255.0f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

struct PatternCase {
    const char* name;
    std::function<std::shared_ptr<Texture2D>()> make;
    int periodX;  // pixels after which the pattern repeats across
    // A period of 0 leaves that axis unshifted in the comparison.
    int periodY;
};

class GeneratedPattern : public ::testing::TestWithParam<PatternCase> {};

// Seamless tiling: the pattern repeats with its period and wraps at the texture's edges.
TEST_P(GeneratedPattern, RepeatsWithItsPeriodAndWrapsAtTheEdges) {
    const auto texture = GetParam().make();
    const int w = texture->width(), h = texture->height();
    // Steps of 7 and 5 do not divide periods of 32 or 64, so samples land at different places
    // within each repeat.
    for (int y = 0; y < h; y += 7) {
        for (int x = 0; x < w; x += 5) {
            const Color here = texture->GetPixel(x, y);
            // Both axes shift at once, and the remainder wraps past the edge. In the 128 x 64 grid
            // with period 32, pixel (120, 49) is compared with (24, 17).
            const Color across =
                texture->GetPixel((x + GetParam().periodX) % w, (y + GetParam().periodY) % h);
            // Both colours are read from stored pixels, so the allowance is twice the default.
            ExpectColorNear(across, here, 3.0f / 255.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GeneratedPattern,
    ::testing::Values(PatternCase{"grid",
                                  [] {
                                      // 128 pixels over 4 cells and 64 over 2 both give 32-pixel
                                      // cells, which is the period on each axis.
                                      return TextureGenerator::Grid({128, 64, {}, {}, 4, 2, 0.05f, 0.1f});
                                  },
                                  32, 32},
                      PatternCase{"hexagons", [] { return TextureGenerator::Hexagons({}); }, 64, 0},
                      PatternCase{"stripes", [] { return TextureGenerator::Stripes({}); }, 0, 64},
                      PatternCase{"gradient", [] { return TextureGenerator::Gradient({}); }, 1, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// A theme's textures are made at scene load but painted only when first drawn or read, so the themes
// not worn cost nothing at start-up; what the painter reads must outlive the call that made it.
TEST(PaintedTexture, PaintsEveryPixelOnceAndOnlyWhenFirstNeeded) {
    // The painter shares ownership of the counter, so it can be both updated and read after the
    // block below ends.
    auto calls = std::make_shared<int>(0);
    std::shared_ptr<Texture2D> texture;
    {
        // Gone before anything is painted, so the painter has to capture it by value.
        const Color shade{0.2f, 0.4f, 0.6f, 1};
        texture = TextureGenerator::Paint(8, 4, "probe", [calls, shade](float, float) {
            ++*calls;
            return shade;
        });
    }
    EXPECT_EQ(*calls, 0) << "painted before anyone needed it";
    EXPECT_EQ(texture->name, "probe");
    ExpectColorNear(texture->GetPixel(7, 3), {0.2f, 0.4f, 0.6f, 1});
    // Reading one pixel paints the whole texture, 32 calls for 8 x 4 pixels.
    EXPECT_EQ(*calls, 8 * 4);
    ExpectColorNear(texture->GetPixel(0, 0), {0.2f, 0.4f, 0.6f, 1});
    EXPECT_EQ(*calls, 8 * 4) << "painted twice";
    EXPECT_THROW(TextureGenerator::Paint(0, 4, "empty", [](float, float) { return Color{}; }),
                 std::invalid_argument)
        << "a bad size is refused when the texture is made, not when it is drawn";
}

// Two cells over 64 pixels put lines at x = 0 and x = 32. Row 10 stays away from the horizontal
// lines, and (16, 16) is the middle of a cell.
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

// 80 rows over 2 stripes make a period of 40, so rows 20 and 60 are the middles of the two
// periods. With no softness the samples hold pure colours.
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
    // Mirroring is off so that the last row ends on the second colour.
    def.mirrored = false;
    const auto t = TextureGenerator::Gradient(def);
    ExpectColorNear(t->GetPixel(0, 0), def.from, 0.01f);
    ExpectColorNear(t->GetPixel(0, def.height - 1), def.to, 0.01f);
}

TEST(HexagonsTexture, CentresAreBackgroundAndEdgesAreLines) {
    HexagonsDef def;
    def.width = 100;
    // 173 is about 100 times the square root of 3, the height-to-width ratio of a repeating cell
    // of regular hexagons.
    def.height = 173;
    def.cellsX = 1;
    def.glow = 0;
    const auto t = TextureGenerator::Hexagons(def);
    // One hexagon sits at the centre of a lattice cell; another is centred on the corners.
    ExpectColorNear(t->GetPixel(50, 86), def.background);
    // Neighbouring hexagons in this row have centres 100 pixels apart, at x = 50 and x = -50, so
    // their common edge runs through x = 0.
    ExpectColorNear(t->GetPixel(0, 86), def.line);
}

// The marked pixels sit in opposite corners with different colours, so a flip on either axis would
// show. The half-transparent one makes alpha part of the comparison.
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

// Bad data is reported through a null result and the error text, so callers test the pointer
// before using it.
TEST(Texture2D, DecodingSomethingElseFailsWithAReason) {
    std::string error;
    EXPECT_FALSE(Texture2D::Decode({'n', 'o', 't', ' ', 'p', 'n', 'g'}, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
