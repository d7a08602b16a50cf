/*
 * Checks that a SafeArea element shrinks by the screen's insets.
 */
#include <gtest/gtest.h>

#include "engine/ui/SafeArea.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

TEST(SafeArea, KeepsAScreenClearOfTheNotchAndTheHomeIndicator) {
    Testing::UiTestScene ui;
    Engine::GameObject* screen = ui.Element("Screen", ui.canvas());
    screen->AddComponent<Engine::SafeArea>();
    Engine::Screen::SetSafeInsets({30, 80, 10, 40});
    ui.harness().Step();
    // Insets are static state, so they are cleared before the checks; the rectangle is already
    // laid out.
    Engine::Screen::SetSafeInsets({});
    const auto corners = Testing::UiTestScene::Rect(*screen)->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 30, 1e-3f);
    EXPECT_NEAR(corners[0].y, 40, 1e-3f);
    // 1920 - 10 = 1910 and 1080 - 80 = 1000.
    EXPECT_NEAR(corners[2].x, 1910, 1e-3f);
    EXPECT_NEAR(corners[2].y, 1000, 1e-3f);
}

}  // namespace
