/*
 * Checks how rectangles are placed from anchors, pivot, offset and size, and how the canvas scales
 * to the screen. Each test builds a fresh scene, sets properties, steps one frame for layout and
 * reads the world corners, which are in screen pixels. Corner 0 is the lower left, 1 the upper
 * left and 2 the upper right.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using Engine::Vector2;

// Width and height are the anchor span plus sizeDelta; the pivot then sits at anchoredPosition
// from the anchors. CentredPoint: the pivot is at (960 + 10, 540 - 20), and taking off half of 50
// by 30 gives (945, 505).
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 expectedLowerLeft, expectedSize;  // in canvas pixels (1920×1080 at scale 1)
};

class RectLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, PlacesTheRectangleInItsParent) {
    const LayoutCase& c = GetParam();
    Testing::UiTestScene ui;
    Engine::GameObject* parent = ui.Box("Parent", nullptr, {0, 0}, {400, 200});  // (760,440)-(1160,640)
    // The child starts as a bare element since each case supplies all five layout properties
    // itself.
    auto* rt = Testing::UiTestScene::Rect(*ui.Element("Child", parent));
    rt->anchorMin(c.anchorMin);
    rt->anchorMax(c.anchorMax);
    rt->pivot(c.pivot);
    rt->sizeDelta(c.sizeDelta);
    rt->anchoredPosition(c.anchoredPosition);
    ui.harness().Step();

    const auto corners = rt->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.expectedLowerLeft.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.expectedLowerLeft.y, 1e-3f);
    EXPECT_NEAR(corners[2].x - corners[0].x, c.expectedSize.x, 1e-3f);
    EXPECT_NEAR(corners[2].y - corners[0].y, c.expectedSize.y, 1e-3f);
}

// With stretched anchors sizeDelta is a difference to the parent: -20 and -40 turn 400 by 200 into
// 380 by 160, inset by 10 and 20 on each side. In TopBand the top edge is 640 - 67 = 573, and 40
// of height puts the lower edge at 533.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    testing::Values(
        LayoutCase{"CentredPoint",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {10, -20},
                   {50, 30},
                   {945, 505},
                   {50, 30}},
        LayoutCase{"LowerLeftCorner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {20, 10}, {765, 445}, {20, 10}},
        LayoutCase{"TopRightPivot", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {1060, 590}, {100, 50}},
        LayoutCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {760, 440}, {400, 200}},
        LayoutCase{
            "StretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {770, 460}, {380, 160}},
        LayoutCase{"TopBand", {0, 1}, {1, 1}, {0.5f, 1}, {0, -67}, {0, 40}, {760, 533}, {400, 40}}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return param.param.name; });

// The child is anchored to the parent's upper right corner with its centre on it. After the resize
// that corner is 300 right of and 200 above the screen centre (960, 540), and half the child's
// size adds 5.
TEST(RectTransform, FollowsItsParentWhenTheParentResizes) {
    Testing::UiTestScene ui;
    Engine::GameObject* parent = ui.Box("Parent", nullptr, {0, 0}, {400, 200});
    auto* child = Testing::UiTestScene::Rect(*ui.Element("Child", parent));
    child->anchorMin({1, 1});
    child->anchorMax({1, 1});
    child->sizeDelta({10, 10});
    ui.harness().Step();
    // Only the parent is touched between the two frames, so the child's new place must come from
    // layout.
    Testing::UiTestScene::Rect(*parent)->sizeDelta({600, 400});
    ui.harness().Step();
    EXPECT_NEAR(child->GetWorldCorners()[2].x, 960 + 300 + 5, 1e-3f);
    EXPECT_NEAR(child->GetWorldCorners()[2].y, 540 + 200 + 5, 1e-3f);
}

// Both properties describe one place and must agree at once in either direction, without a frame
// in between. The numbers are equal here because this box's anchor point coincides with the origin
// of its local position.
TEST(RectTransform, ADirectMoveOfTheLocalPositionBecomesTheAnchoredPosition) {
    Testing::UiTestScene ui;
    auto* rt = Testing::UiTestScene::Rect(*ui.Box("Box", nullptr, {10, 20}, {50, 50}));
    rt->localPosition({100, 200, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 200));
    ui.harness().Step();  // the next layout keeps the moved place
    EXPECT_EQ(rt->localPosition(), Engine::Vector3(100, 200, 0));
    rt->anchoredPosition({-5, 0});
    EXPECT_EQ(rt->localPosition(), Engine::Vector3(-5, 0, 0));
}

TEST(RectTransform, KeepsScaleAndEulerAnglesOfATransform) {
    Testing::UiTestScene ui;
    auto* rt = Testing::UiTestScene::Rect(*ui.Box("Box", nullptr, {0, 0}, {100, 100}));
    rt->localScale({2, 2, 2});
    ui.harness().Step();
    const auto corners = rt->GetWorldCorners();
    EXPECT_NEAR(corners[2].x - corners[0].x, 200, 1e-3f);
    // Scale goes back to 1 first, so the second measurement shows the rotation alone: height 100 *
    // 0.5 = 50, width still 100.
    rt->localScale({1, 1, 1});
    rt->localEulerAngles({60, 0, 0});  // cos 60° = 0.5: half the height on screen
    ui.harness().Step();
    const auto turned = rt->GetWorldCorners();
    EXPECT_NEAR(turned[1].y - turned[0].y, 50, 1e-2f);
    EXPECT_NEAR(turned[2].x - turned[1].x, 100, 1e-2f);
}

struct ScaleCase {
    const char* name;
    int width, height;
    // Weight between the two ratios: 0 follows the width, 1 the height.
    float match;
    float expected;
};

class CanvasScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, ScalesTheReferenceResolutionToTheScreen) {
    const ScaleCase& c = GetParam();
    Testing::UiTestScene ui;
    Engine::Screen::SetSize(c.width, c.height);
    auto* canvas = ui.canvas()->GetComponent<Engine::Canvas>();
    canvas->matchWidthOrHeight = c.match;
    // The scale factor is read only after a frame has run with the new screen size and match
    // value.
    ui.harness().Step();
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    // The canvas rectangle covers the screen exactly.
    const auto corners = Testing::UiTestScene::Rect(*ui.canvas())->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[0].y, 0, 1e-2f);
    EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 1e-2f);
}

// The reference resolution is 1920 by 1080. Blending is geometric: at 3840 by 1080 the ratios are
// 2 and 1, and a match of 0.5 gives the square root of 2, about 1.414, where a plain average would
// give 1.5.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         testing::Values(ScaleCase{"Reference", 1920, 1080, 0, 1},
                                         ScaleCase{"HalfByWidth", 960, 540, 0, 0.5f},
                                         ScaleCase{"PortraitByWidth", 1080, 1920, 0, 0.5625f},
                                         ScaleCase{"PortraitByHeight", 1080, 1920, 1, 1920.0f / 1080.0f},
                                         ScaleCase{"WideBlended", 3840, 1080, 0.5f, 1.41421356f}),
                         [](const testing::TestParamInfo<ScaleCase>& param) { return param.param.name; });

}  // namespace
