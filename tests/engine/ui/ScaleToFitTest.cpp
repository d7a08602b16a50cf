/*
 * Checks that ScaleToFit shrinks a panel that is too large for its parent and leaves a smaller one
 * alone.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScaleToFit.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

struct FitCase {
    const char* name;
    Engine::Vector2 size;
    float expectedScale;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

class ScaleToFitCase : public testing::TestWithParam<FitCase> {};

// The 1920x1080 canvas less 40 a side leaves 1840x1000.
TEST_P(ScaleToFitCase, ShrinksEvenlyToFitItsParentAndNeverGrows) {
    Testing::UiTestScene ui;
    Engine::GameObject* panel = ui.Box("Panel", nullptr, {0, 0}, GetParam().size);
    panel->AddComponent<Engine::ScaleToFit>();
    ui.harness().Step();
    EXPECT_NEAR(panel->transform()->localScale().x, GetParam().expectedScale, 1e-4f);
    // Both axes must share one factor, or the panel would be distorted.
    EXPECT_EQ(panel->transform()->localScale().x, panel->transform()->localScale().y);
}

// The tighter axis decides: 1840 / 3680 = 0.5 for the wide panel, 1000 / 4000 = 0.25 for the tall
// one. The first would have room to grow by 1.41 but stays at 1.
INSTANTIATE_TEST_SUITE_P(Sizes, ScaleToFitCase,
                         testing::Values(FitCase{"Fits", {1300, 500}, 1},
                                         FitCase{"TooWide", {3680, 500}, 0.5f},
                                         FitCase{"TooTall", {1000, 4000}, 0.25f}),
                         [](const testing::TestParamInfo<FitCase>& param) { return param.param.name; });

}  // namespace
