/*
 * Checks the scale and orientation that a canvas in FitOrientation mode reports for five screen
 * sizes. Each case sets the screen size and reads both values back with no frame step between, so
 * they have to follow the size at once.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

struct FitCase {
    const char* name;
    int width, height;
    float expectedScale;
    Engine::ScreenOrientation expectedOrientation;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

class CanvasFit : public testing::TestWithParam<FitCase> {};

// The 1920x1080 reference fits whole, turned upright on an upright screen.
TEST_P(CanvasFit, FitsTheReferenceTurnedToTheScreen) {
    const FitCase& c = GetParam();
    Testing::UiTestScene ui;
    auto* canvas = ui.canvas()->GetComponent<Engine::Canvas>();
    canvas->scaleMode = Engine::CanvasScaleMode::FitOrientation;
    Engine::Screen::SetSize(c.width, c.height);
    EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-4f);
    EXPECT_EQ(Engine::Canvas::Orientation(), c.expectedOrientation);
}

// The expected scale is the smaller of the two axis ratios: 2560x1080 gives min(1.33, 1) = 1.
// Upright, the reference counts as 1080x1920, so 1536x2048 gives min(1.42, 1.07), which is
// 2048/1920.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasFit,
    testing::Values(
        FitCase{"Desktop", 1280, 720, 1280.0f / 1920, Engine::ScreenOrientation::Landscape},
        FitCase{"UltraWide", 2560, 1080, 1, Engine::ScreenOrientation::Landscape},
        FitCase{"LandscapePhone", 2532, 1170, 1170.0f / 1080, Engine::ScreenOrientation::Landscape},
        FitCase{"UprightPhone", 1170, 2532, 1170.0f / 1080, Engine::ScreenOrientation::Portrait},
        FitCase{"UprightTablet", 1536, 2048, 2048.0f / 1920, Engine::ScreenOrientation::Portrait}),
    [](const testing::TestParamInfo<FitCase>& param) { return param.param.name; });

}  // namespace
