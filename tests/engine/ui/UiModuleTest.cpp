/*
 * Draws small canvases through the interface module and compares the pixels, triangle counts and
 * batches with figures worked out by hand. The pixel tests share a fixture whose draw step lays
 * out the scene, builds the mesh, submits it to an offscreen device and reads the frame back, so a
 * test can change a component and draw again to compare two states. The last two tests need no
 * pixels: one inspects the built mesh alone, the other submits to a headless device that records
 * draws and cameras. Sibling elements draw in the order they are created, so many expectations
 * rest on the order of the calls that create them.
 */
#include <gtest/gtest.h>

#include "engine/render/HeadlessDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "tests/engine/render/GlesTestContext.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Testing::GlesTestContext;

// Draws the scene's canvases over a black frame of the offscreen device and reads it back.
class UiDrawTest : public testing::Test {
protected:
    UiDrawTest() {
        // The members are built before this body runs, and the scene's own constructor sets the
        // screen to 1920×1080, so the size has to be set again here. Giving the canvas the same
        // reference resolution keeps its scale at 1, and one interface unit stays one pixel.
        Engine::Screen::SetSize(GlesTestContext::width, GlesTestContext::height);
        ui.canvas()->GetComponent<Engine::Canvas>()->referenceResolution = {GlesTestContext::width,
                                                                            GlesTestContext::height};
    }

    // Null means there is no offscreen device, which is why the tests assert on their first frame
    // before reading it.
    std::shared_ptr<Engine::Texture2D> Draw() {
        Engine::GlesDevice* device = GlesTestContext::Device();
        if (device == nullptr) return nullptr;
        device->BeginFrame(GlesTestContext::width, GlesTestContext::height);
        // The step comes before the build so that components changed since the last draw are laid
        // out first. The pixels are read while the frame is still open.
        ui.harness().Step();
        module.Build();
        module.Submit(*device);
        auto pixels = device->ReadPixels();
        device->EndFrame();
        return pixels;
    }

    // Pixels whose colour is within `tolerance` of `color`, over the whole frame.
    static int CountNear(const Engine::Texture2D& frame, const Color& color, float tolerance) {
        // Alpha is not compared. The bounds are inclusive, and a pixel counts only when all three
        // channels are within them.
        int count = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const Color p = frame.GetPixel(x, y);
                if (std::abs(p.r - color.r) <= tolerance && std::abs(p.g - color.g) <= tolerance &&
                    std::abs(p.b - color.b) <= tolerance) {
                    ++count;
                }
            }
        }
        return count;
    }

    Testing::UiTestScene ui;
    Engine::UiModule module;
};

TEST_F(UiDrawTest, APanelCoversItsRectangleInItsColour) {
    auto* image = ui.Panel("Panel", nullptr, {0, 0}, {40, 20})->GetComponent<Engine::Image>();
    image->color = {1, 0, 0, 1};
    auto frame = Draw();
    ASSERT_NE(frame, nullptr);
    // At scale 1 the panel's edges fall on whole pixels, so the count is exact: 800.
    EXPECT_EQ(CountNear(*frame, {1, 0, 0, 1}, 0.02f), 40 * 20);
    EXPECT_EQ(frame->GetPixel(80, 60), (Color{1, 0, 0, 1}));
    EXPECT_EQ(frame->GetPixel(10, 10), (Color{0, 0, 0, 1}));
}

TEST_F(UiDrawTest, APanelTurned90DegreesAboutXCoversNoPixels) {
    auto* image = ui.Panel("Panel", nullptr, {0, 0}, {60, 60})->GetComponent<Engine::Image>();
    image->color = {0, 1, 0, 1};
    image->transform()->localEulerAngles({90, 0, 0});
    auto frame = Draw();
    ASSERT_NE(frame, nullptr);
    // The wide tolerance also catches a faint sliver: a pixel at least half green would count,
    // while black is a full 1.0 away in green and does not.
    EXPECT_EQ(CountNear(*frame, {0, 1, 0, 1}, 0.5f), 0);

    image->transform()->localEulerAngles({60, 0, 0});  // the projection: half the height
    frame = Draw();
    // The height shrinks by the cosine of the angle: 60 × cos 60° = 30 rows, with the width
    // unchanged.
    EXPECT_EQ(CountNear(*frame, {0, 1, 0, 1}, 0.02f), 60 * 30);
}

TEST_F(UiDrawTest, TextRendersPixelsOfItsColour) {
    auto* text = ui.Box("Label", nullptr, {0, 0}, {150, 60})->AddComponent<Engine::Text>();
    text->font = Engine::Font::Load("DejaVuSans-Bold");
    ASSERT_NE(text->font, nullptr);
    text->text = "HUD 12.3m";
    text->fontSize = 24;
    text->color = {1, 1, 0, 1};
    text->alignment = Engine::TextAnchor::MiddleCenter;
    auto frame = Draw();
    ASSERT_NE(frame, nullptr);
    const int yellow = CountNear(*frame, {1, 1, 0, 1}, 0.05f);
    EXPECT_GT(yellow, 100);  // solid glyph cores, not just antialiased edges
    // Every lit pixel is a shade of the text's colour over black, and inside the label (5..155, 30..90).
    int outside = 0, otherHue = 0;
    for (int y = 0; y < frame->height(); ++y) {
        for (int x = 0; x < frame->width(); ++x) {
            const Color p = frame->GetPixel(x, y);
            // Untouched background is exactly black; whatever else is found was lit by the text.
            if (p == Color{0, 0, 0, 1}) continue;
            if (!(x >= 5 && x < 155 && y >= 30 && y < 90)) ++outside;
            // Yellow blended over black scales red and green alike and leaves blue at zero, so an
            // antialiased edge still has r equal to g.
            if (std::abs(p.r - p.g) > 0.02f || p.b > 0.02f) ++otherHue;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(otherHue, 0);
}

TEST_F(UiDrawTest, AGroupsAlphaFadesItsChildren) {
    Engine::GameObject* screen = ui.Box("Screen", nullptr, {0, 0}, {160, 120});
    screen->AddComponent<Engine::CanvasGroup>()->alpha = 0.5f;
    ui.Panel("Panel", screen, {0, 0}, {40, 40})->GetComponent<Engine::Image>()->color = {1, 1, 1, 1};
    auto frame = Draw();
    ASSERT_NE(frame, nullptr);
    // White at half alpha over black gives 1 × 0.5 + 0 × 0.5 = 0.5. The alpha sits on the parent,
    // not on the panel's own image.
    EXPECT_NEAR(frame->GetPixel(80, 60).r, 0.5f, 0.02f);
    screen->GetComponent<Engine::CanvasGroup>()->alpha = 0;
    frame = Draw();
    EXPECT_EQ(frame->GetPixel(80, 60), (Color{0, 0, 0, 1}));
}

TEST_F(UiDrawTest, AnImageOfNoAlphaSendsTheDeviceNothingToFill) {
    // Created first, so it lies beneath the panel and spans the whole 160×120 frame.
    auto* cover = ui.Panel("Cover", nullptr, {0, 0}, {160, 120})->GetComponent<Engine::Image>();
    cover->color = {1, 1, 1, 0};
    ui.Panel("Panel", nullptr, {0, 0}, {40, 40})->GetComponent<Engine::Image>()->color = {0, 0, 1, 1};
    auto frame = Draw();
    ASSERT_NE(frame, nullptr);
    // A plain quad is two triangles. Were the transparent cover submitted as well, the pixels
    // would look the same and only this count would show it.
    EXPECT_EQ(GlesTestContext::Device()->LastFrame().triangles, 2) << "only the visible panel";
    EXPECT_EQ(CountNear(*frame, {0, 0, 1, 1}, 0.02f), 40 * 40);
    EXPECT_EQ(frame->GetPixel(5, 5), (Color{0, 0, 0, 1}));
    cover->color = {1, 1, 1, 0.5f};
    frame = Draw();
    EXPECT_EQ(GlesTestContext::Device()->LastFrame().triangles, 4) << "drawn again once it shows";
}

TEST_F(UiDrawTest, ASlicedImageKeepsItsBordersAndStretchesTheMiddle) {
    // A 4×4 sprite: a one-pixel red border around a blue middle.
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    // Point filtering keeps the texel edges hard; blending between red and blue would spoil the
    // exact colours expected below.
    texture->filterMode = Engine::FilterMode::Point;
    texture->mipmaps = false;
    texture->Fill({1, 0, 0, 1});
    // Only texels 1 and 2 on each axis turn blue, which leaves the outer ring red.
    for (int y = 1; y < 3; ++y) {
        for (int x = 1; x < 3; ++x) texture->SetPixel(x, y, {0, 0, 1, 1});
    }
    texture->Apply();
    auto* image = ui.Panel("Button", nullptr, {0, 0}, {60, 40})->GetComponent<Engine::Image>();
    image->sprite = Engine::Sprite::Create(texture);
    image->type = Engine::ImageType::Sliced;
    image->border = {1, 1, 1, 1};
    // The border's width on screen is its pixels divided by the multiplier: 1 / 0.25 = 4.
    image->pixelsPerUnitMultiplier = 0.25f;  // borders 4 units wide
    auto frame = Draw();
    ASSERT_NE(frame, nullptr);
    // The panel spans x 50..110, y 40..80: red for 4 pixels at each edge, blue inside.
    EXPECT_EQ(frame->GetPixel(51, 60), (Color{1, 0, 0, 1}));
    EXPECT_EQ(frame->GetPixel(108, 60), (Color{1, 0, 0, 1}));
    EXPECT_EQ(frame->GetPixel(80, 41), (Color{1, 0, 0, 1}));
    EXPECT_EQ(frame->GetPixel(80, 60), (Color{0, 0, 1, 1}));
    // The left border takes x 50..53, so 55 is already in the middle. Plain stretching would make
    // each texel 15 pixels wide and leave this point red.
    EXPECT_EQ(frame->GetPixel(55, 60), (Color{0, 0, 1, 1}));
    // The middle is the panel less both borders: 60 − 8 = 52 by 40 − 8 = 32.
    EXPECT_EQ(CountNear(*frame, {0, 0, 1, 1}, 0.02f), 52 * 32);
}

TEST_F(UiDrawTest, AFullScreenCoverHidesWhatIsUnderItAndKeepsWhatIsOverIt) {
    ui.Panel("Under", nullptr, {0, 0}, {40, 40})->GetComponent<Engine::Image>()->color = {0, 0, 1, 1};
    Engine::GameObject* fade = ui.Element("ScreenFade", ui.canvas());
    auto* rt = Testing::UiTestScene::Rect(*fade);
    // Anchors at opposite corners with no size added stretch the element over the whole canvas.
    rt->anchorMin({0, 0});
    rt->anchorMax({1, 1});
    rt->sizeDelta({0, 0});
    fade->AddComponent<Engine::Image>()->color = {0.2f, 0.4f, 0.6f, 1};
    auto* group = fade->AddComponent<Engine::CanvasGroup>();
    Engine::GameObject* over = ui.Panel("Over", nullptr, {40, 0}, {20, 20});
    over->GetComponent<Engine::Image>()->color = {1, 0, 0, 1};

    auto frame = Draw();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(module.CoversScreen());
    // Two quads of two triangles; the panel created before the cover adds none.
    EXPECT_EQ(GlesTestContext::Device()->LastFrame().triangles, 4) << "the cover and the panel over it";
    EXPECT_EQ(CountNear(*frame, {0, 0, 1, 1}, 0.02f), 0);
    EXPECT_EQ(CountNear(*frame, {1, 0, 0, 1}, 0.02f), 20 * 20);
    EXPECT_EQ(CountNear(*frame, {0.2f, 0.4f, 0.6f, 1}, 0.02f),
              GlesTestContext::width * GlesTestContext::height - 20 * 20);

    over->SetActive(false);
    frame = Draw();
    EXPECT_EQ(GlesTestContext::Device()->LastFrame().drawCalls, 0) << "the cover alone is a clear";
    EXPECT_EQ(CountNear(*frame, {0.2f, 0.4f, 0.6f, 1}, 0.02f),
              GlesTestContext::width * GlesTestContext::height);
    // Brought back so that the next frame holds all three quads again.
    over->SetActive(true);

    group->alpha = 0.99f;
    frame = Draw();
    EXPECT_FALSE(module.CoversScreen()) << "a cover fading out lets the scene through";
    EXPECT_EQ(GlesTestContext::Device()->LastFrame().triangles, 6);
    // The centre shows the cover over the blue panel beneath: 0.99 × 0.6 + 0.01 × 1 = 0.604. The
    // red panel starts at x 110, clear of this point.
    EXPECT_NEAR(frame->GetPixel(80, 60).b, 0.99f * 0.6f + 0.01f, 0.02f);
}

// A player on the keys sees where the focus is; a pointer's press puts the ring away until a key
// moves the focus again.
TEST_F(UiDrawTest, TheFocusedControlIsRingedWhileTheKeysLeadTheFocus) {
    const Color ring = ui.events().focusColor;
    ui.Panel("First", nullptr, {-40, 0}, {30, 20})->AddComponent<Engine::Button>();
    ui.Panel("Second", nullptr, {40, 0}, {30, 20})->AddComponent<Engine::Button>();
    // The outer rectangle less the control: 42 × 32 − 600 = 744 pixels.
    const int ringPixels = (30 + 12) * (20 + 12) - 30 * 20;  // 6 px around, at a canvas scale of 1
    const auto ringedOnTheLeft = [&](const Engine::Texture2D& frame) {
        // The first control spans x 25..55 and its ring starts at 19, so x 22 is in the middle of
        // the ring's left side.
        const Color p = frame.GetPixel(80 - 40 - 18, 60);  // just left of the first control
        return std::abs(p.r - ring.r) < 0.02f && std::abs(p.g - ring.g) < 0.02f &&
               std::abs(p.b - ring.b) < 0.02f;
    };

    auto frame = Draw();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(CountNear(*frame, ring, 0.02f), 0) << "nothing focused yet";

    ui.Tap(Engine::Key::Tab);
    frame = Draw();
    EXPECT_EQ(CountNear(*frame, ring, 0.02f), ringPixels);
    EXPECT_TRUE(ringedOnTheLeft(*frame));

    // A plain screen point is given because the scene's Screen helper adds the centre of a
    // 1920×1080 screen, not of this one.
    ui.Click({80 + 40, 60});
    frame = Draw();
    EXPECT_EQ(ui.events().currentSelectedGameObject()->name(), "Second");
    EXPECT_EQ(CountNear(*frame, ring, 0.02f), 0) << "the pointer leads: no ring";

    // Each tap steps a frame of its own, so the two keys are handled one after the other, and from
    // the second control they must end on the first.
    ui.Tap(Engine::Key::RightArrow);
    ui.Tap(Engine::Key::LeftArrow);
    frame = Draw();
    EXPECT_EQ(CountNear(*frame, ring, 0.02f), ringPixels);
    EXPECT_TRUE(ringedOnTheLeft(*frame)) << "the ring went with the focus";
}

// ---- batching, through the headless device --------------------------------------------------------

// What counts as a cover that hides everything drawn before it: only plain colour at full alpha over
// the whole screen.
TEST(UiCover, OnlyAPlainOpaqueFullScreenQuadHidesTheFrame) {
    struct Case {
        const char* what;
        Vector2 size;  // added to the full screen
        float alpha;
        bool sprite;
        bool covers;
    };
    const Case cases[] = {
        {"plain opaque over the screen", {0, 0}, 1.0f, false, true},
        {"larger than the screen", {100, 100}, 1.0f, false, true},
        {"one pixel short", {-1, 0}, 1.0f, false, false},
        {"not quite opaque", {0, 0}, 0.99f, false, false},
        {"a picture may be see-through", {0, 0}, 1.0f, true, false},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so no element carries over from the one before.
        Testing::UiTestScene ui;
        ui.Panel("Under", nullptr, {0, 0}, {40, 40});
        Engine::GameObject* cover = ui.Element("Cover", ui.canvas());
        auto* rt = Testing::UiTestScene::Rect(*cover);
        rt->anchorMin({0, 0});
        rt->anchorMax({1, 1});
        // With stretched anchors this is the difference from the parent's size: {-1, 0} makes the
        // cover 1919×1080.
        rt->sizeDelta(c.size);
        auto* image = cover->AddComponent<Engine::Image>();
        image->color = {0, 0, 0, c.alpha};
        if (c.sprite) image->sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(8, 8));
        ui.harness().Step();

        Engine::UiModule module;
        EXPECT_EQ(module.CoversScreen(), c.covers) << c.what;
        // Four vertices to a quad: a true cover drops the panel beneath and leaves 4, otherwise
        // both quads stay and make 8.
        EXPECT_EQ(module.BuiltMesh().Vertices().size(), c.covers ? 4u : 8u) << c.what;
        // The lone cover's colour is reported only when nothing else is left to draw; here that is
        // opaque black.
        EXPECT_EQ(module.BuiltMesh().CoverAlone(),
                  c.covers ? std::optional<Color>(Color{0, 0, 0, 1}) : std::nullopt)
            << c.what;
    }
}

TEST(UiBatching, QuadsSharingATextureDrawInOneCall) {
    Testing::UiTestScene ui;
    for (int i = 0; i < 4; ++i) ui.Panel("Panel" + std::to_string(i), nullptr, {i * 50.0f, 0}, {40, 40});
    auto* label = ui.Box("Label", nullptr, {0, 200}, {400, 50})->AddComponent<Engine::Text>();
    label->text = "distance";
    ui.Panel("AfterText", nullptr, {0, 100}, {40, 40});
    auto* icon = ui.Panel("Icon", nullptr, {0, -100}, {40, 40})->GetComponent<Engine::Image>();
    icon->sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(8, 8));
    // Shares its texture with the first run but comes after the icon. Joining that run would
    // change the drawing order, so it needs a third batch.
    ui.Panel("Last", nullptr, {0, -200}, {40, 40});
    ui.harness().Step();

    Engine::HeadlessDevice device;
    Engine::UiModule module;
    device.BeginFrame(1920, 1080);
    module.Build();
    module.Submit(device);
    device.EndFrame();
    // Plain panels and text share the glyph atlas; only the sprite's own texture breaks the run.
    ASSERT_EQ(module.BuiltMesh().Batches().size(), 3u);
    // Four panels, the eight letters of "distance" and the panel after them make 13 quads of six
    // indices, 78 in all.
    EXPECT_EQ(module.BuiltMesh().Batches()[0].indexCount, (5u + 8u) * 6u);
    EXPECT_EQ(module.BuiltMesh().Batches()[1].indexCount, 6u);
    EXPECT_EQ(device.Draws().size(), 3u);
    EXPECT_EQ(device.Cameras().size(), 1u);
    // The interface is drawn over what the frame already holds, so its camera must not clear the
    // colour.
    EXPECT_FALSE(device.Cameras()[0].clearColor);
}

}  // namespace
