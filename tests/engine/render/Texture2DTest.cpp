/*
 * Checks that a texture built from a paint callback runs it late and just once, and that PNG
 * encoding keeps every stored pixel. The first test repeats one scenario for each entry in a table
 * of first uses, because reading, encoding and writing must each trigger the painting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

namespace {

using Engine::Color;
using Engine::Texture2D;

// A painted texture is made when its pixels are first wanted, by whichever use comes first, once.
struct FirstUse {
    const char* what;
    std::function<void(Texture2D&)> use;
};

const FirstUse firstUses[] = {
    {"read a pixel", [](Texture2D& t) { (void)t.GetPixel(1, 1); }},
    {"raw pixels", [](Texture2D& t) { (void)t.RawPixels(); }},
    {"raw pixels of a const one", [](Texture2D& t) { (void)static_cast<const Texture2D&>(t).RawPixels(); }},
    {"encode", [](Texture2D& t) { (void)t.EncodeToPNG(); }},
    {"set a pixel",
     [](Texture2D& t) {
         // Writing counts as a use too: if painting came after the edit, its Fill would wipe the
         // edit out.
         t.SetPixel(0, 0, Color{0, 0, 1, 1});
     }},
};

TEST(Texture2DTest, APaintedTextureIsPaintedOnceOnItsFirstUseAndKeepsEditsMadeAfter) {
    for (const FirstUse& first : firstUses) {
        SCOPED_TRACE(first.what);
        int paints = 0;
        auto texture = Texture2D::Painted(4, 2, [&paints](Texture2D& t) {
            ++paints;
            t.Fill(Color{1, 0, 0, 1});
        });
        EXPECT_EQ(texture->width(), 4);
        EXPECT_EQ(texture->height(), 2);
        EXPECT_EQ(paints, 0) << "nothing painted before it is needed";
        first.use(*texture);
        EXPECT_EQ(paints, 1);
        EXPECT_FLOAT_EQ(texture->GetPixel(3, 1).r, 1.0f);
        texture->SetPixel(0, 0, Color{0, 1, 0, 1});
        EXPECT_FLOAT_EQ(texture->GetPixel(0, 0).g, 1.0f) << "an edit after painting stays";
        // Four values are stored per pixel, so 4 x 2 pixels give 32.
        EXPECT_EQ(texture->RawPixels().size(), 4u * 2u * 4u);
        EXPECT_EQ(paints, 1);
    }
}

TEST(Texture2DTest, APngRoundTripKeepsEveryPixel) {
    Texture2D texture(3, 2);
    // Red takes 0, 0.5 and 1 across while green takes 0 and 1 upwards, so all six pixels differ
    // and a swapped row or column would show.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) texture.SetPixel(x, y, Color{x / 2.0f, y / 1.0f, 0.5f, 1});
    std::string error;
    const auto decoded = Texture2D::Decode(texture.EncodeToPNG(), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->RawPixels(), texture.RawPixels());
}

}  // namespace
