/*
 * Checks that a panel takes its PortraitRect position and size on an upright screen and its own
 * again on a wide one.
 */
#include <gtest/gtest.h>

#include "engine/ui/PortraitRect.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using Engine::Vector2;

TEST(PortraitRect, TakesItsRectangleUprightAndGivesTheSceneOneBackWhenTurnedBack) {
    Testing::UiTestScene ui;
    Engine::GameObject* panel = ui.Box("Panel", nullptr, {0, 100}, {1200, 400});
    auto* upright = panel->AddComponent<Engine::PortraitRect>();
    upright->anchoredPosition = {0, 300};
    upright->sizeDelta = {800, 900};
    auto* rect = Testing::UiTestScene::Rect(*panel);

    Engine::Screen::SetSize(1080, 1920);
    ui.harness().Step();
    EXPECT_EQ(rect->sizeDelta(), Vector2(800, 900));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 300));

    // Turning back must restore the values the panel was built with, so the upright ones may not
    // overwrite them for good.
    Engine::Screen::SetSize(1920, 1080);
    ui.harness().Step();
    EXPECT_EQ(rect->sizeDelta(), Vector2(1200, 400));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 100));
}

}  // namespace
