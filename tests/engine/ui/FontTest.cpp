/*
 * Checks font loading, the per-size glyph cache and the UTF-8 conversion that turns text into code
 * points. Faces come from real font assets, so expectations compare sizes with each other instead
 * of fixing exact metrics.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace {

TEST(Font, LoadsFaceAssetsAndRefusesNamesThatAreNotPlainFiles) {
    auto bold = Engine::AssetDatabase::Load<Engine::Font>("fonts/DejaVuSans-Bold.json");
    ASSERT_NE(bold, nullptr);
    EXPECT_GT(bold->LineHeight(20), 20);
    // W being wider than i shows that real proportional metrics were loaded.
    EXPECT_GT(bold->GetGlyph(U'W', 20).advance, bold->GetGlyph(U'i', 20).advance);

    // Created before the failing loads so that it catches their messages; each failure must return
    // null and log exactly one matching error.
    Engine::LogCapture log;
    EXPECT_EQ(Engine::Font::Load("../../etc/passwd"), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "not a plain file name"), 1);
    EXPECT_EQ(Engine::Font::Load("NoSuchFace"), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "NoSuchFace"), 1);
}

// The cache key includes the size, and the returned references must outlive later lookups: small
// is still read after the 48 glyph was added.
TEST(Font, GlyphsAreCachedPerSize) {
    auto font = Engine::Font::Default();
    ASSERT_NE(font, nullptr);
    const Engine::Font::Glyph& small = font->GetGlyph(U'A', 12);
    const Engine::Font::Glyph& large = font->GetGlyph(U'A', 48);
    EXPECT_EQ(&small, &font->GetGlyph(U'A', 12));
    // The size ratio is 48 / 12 = 4; asking for more than 3 leaves room for pixel rounding.
    EXPECT_GT(large.size.y, small.size.y * 3);
    EXPECT_GT(large.uv.z, large.uv.x);
    EXPECT_GT(large.uv.w, large.uv.y);
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string codepoints;
};

class Utf8Decode : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(Engine::Utf8::Decode(GetParam().bytes), GetParam().codepoints);
}

// Malformed input yields one U+FFFD per offending byte: the cut-off pair E2 82 gives two, and
// decoding resumes at the next valid byte, as the z after 80 shows.
INSTANTIATE_TEST_SUITE_P(Texts, Utf8Decode,
                         testing::Values(Utf8Case{"Ascii", "m/s", U"m/s"},
                                         Utf8Case{"TwoAndThreeBytes", "\xC3\xA9\xE2\x82\xAC",
                                                  U"\u00E9\u20AC"},
                                         Utf8Case{"FourBytes", "\xF0\x9F\x8E\xB5", U"\U0001F3B5"},
                                         Utf8Case{"TruncatedSequence", "a\xE2\x82", U"a\uFFFD\uFFFD"},
                                         Utf8Case{"Overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
                                         Utf8Case{"StrayContinuation", "\x80z", U"\uFFFDz"}),
                         [](const testing::TestParamInfo<Utf8Case>& param) { return param.param.name; });

TEST(Utf8, EncodesWhatItDecodes) {
    // Covers sequences of one to four bytes. The round trip holds for well-formed text only, since
    // replaced bytes cannot be recovered.
    const std::string text = "Pa\xC3\x9F \xE2\x82\xAC \xF0\x9F\x8E\xB5";
    EXPECT_EQ(Engine::Utf8::Encode(Engine::Utf8::Decode(text)), text);
}

}  // namespace
