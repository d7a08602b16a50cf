/*
 * Checks how a text shrinks to fit its rectangle, by measuring the glyph vertices it draws and by
 * asking for its drawn pixel size. Each call builds a new label with the same font, rectangle and
 * size of 36, so results differ only by caption, shrink flag and scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

struct Extent {
    float width = 0, height = 0;
};

// A label of 120×50 interface units at scale 1, as a translated button caption would get.
class TextFitTest : public testing::Test {
protected:
    Engine::Text* Label(const std::string& caption, bool shrinkToFit) {
        auto* text = ui.Box("Label", nullptr, {0, 0}, {120, 50})->AddComponent<Engine::Text>();
        text->font = Engine::Font::Load("DejaVuSans-Bold");
        text->text = caption;
        text->fontSize = 36;
        text->alignment = Engine::TextAnchor::MiddleCenter;
        text->shrinkToFit = shrinkToFit;
        return text;
    }

    // Measures the box around the drawn vertices, not the label's rectangle, so overflow shows up.
    Extent Drawn(const std::string& caption, bool shrinkToFit) {
        Engine::Text* text = Label(caption, shrinkToFit);
        Engine::UiMesh mesh;
        text->Draw(mesh, 1.0f, 1.0f);
        // The limits start inverted so that the first vertex replaces all four.
        float left = std::numeric_limits<float>::max(), right = -left, bottom = left, top = -left;
        for (const Engine::UiVertex& vertex : mesh.Vertices()) {
            left = std::min(left, vertex.position.x);
            right = std::max(right, vertex.position.x);
            bottom = std::min(bottom, vertex.position.y);
            top = std::max(top, vertex.position.y);
        }
        // Without vertices the inverted limits would give a meaningless size, so an empty mesh
        // counts as zero.
        return mesh.Vertices().empty() ? Extent{} : Extent{right - left, top - bottom};
    }

    Testing::UiTestScene ui;
};

TEST_F(TextFitTest, ALongWordShrinksIntoItsRectangleOnlyWhenAsked) {
    EXPECT_GT(Drawn("PARTAGER", false).width, 120.0f) << "the caption overflows at its own size";
    EXPECT_LE(Drawn("PARTAGER", true).width, 120.0f);
}

TEST_F(TextFitTest, WrappedLinesShrinkUntilTheyFitTheHeight) {
    EXPECT_GT(Drawn("VIDEO ANSEHEN", false).height, 50.0f) << "two lines at 36 units";
    const Extent fitted = Drawn("VIDEO ANSEHEN", true);
    // Both sides are checked, as a size that fits the height must still keep each line within the
    // width.
    EXPECT_LE(fitted.height, 50.0f);
    EXPECT_LE(fitted.width, 120.0f);
}

// Shrinking only goes down: a short caption with room to spare is not enlarged.
TEST_F(TextFitTest, ACaptionThatFitsKeepsItsSize) {
    const Extent plain = Drawn("OK", false), fitted = Drawn("OK", true);
    EXPECT_FLOAT_EQ(fitted.width, plain.width);
    EXPECT_FLOAT_EQ(fitted.height, plain.height);
}

TEST_F(TextFitTest, ShrinkingStopsAtHalfTheSize) {
    const Extent half = Drawn("AN-EXTRAORDINARILY-LONG-CAPTION", true);
    EXPECT_GT(half.width, 120.0f) << "too long even at half size: it overflows rather than vanish";
    // The height shows that glyphs are still drawn at a real size.
    EXPECT_GT(half.height, 10.0f);
}

// What a reader's eye gets: the size the glyphs are drawn at once shrunk, which the layout census holds
// to a minimum on phones.
TEST_F(TextFitTest, TheDrawnSizeIsTheSizeOnceShrunk) {
    EXPECT_EQ(Label("OK", true)->DrawnPixelSize(1), 36);
    EXPECT_EQ(Label("OK", true)->DrawnPixelSize(2), 72) << "the canvas's scale comes with it";
    EXPECT_EQ(Label("PARTAGER", false)->DrawnPixelSize(1), 36) << "only a shrinking text shrinks";
    // The exact size depends on the font's glyph widths, so only the range from half of 36 up to
    // 36 is fixed.
    const int shrunk = Label("PARTAGER", true)->DrawnPixelSize(1);
    EXPECT_LT(shrunk, 36);
    EXPECT_GE(shrunk, 18);
    EXPECT_EQ(Label("AN-EXTRAORDINARILY-LONG-CAPTION", true)->DrawnPixelSize(1), 18) << "half at most";
}

}  // namespace
