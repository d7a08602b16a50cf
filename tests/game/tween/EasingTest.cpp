/*
 * Compares the easing curves with a table of expected values, one parameterised test per curve,
 * all sampled at the same ten points. Two further tests scan the back curves for their extremes
 * and pass in numbers that name no curve.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "game/tween/Easing.h"

namespace Halvex::SimpleTween {
namespace {

// Includes 0.3, where EaseKick peaks at 1, and 0.42 and 0.58, close to the extremes of the two
// back curves. Every expected array follows this order.
constexpr std::array<float, 10> progress = {0.0f, 0.15f, 0.25f, 0.3f, 0.42f, 0.5f, 0.58f, 0.65f, 0.75f, 1.0f};

struct CurveCase {
    const char* name;
    Easing ease;
    std::array<float, 10> expected;  // at each point of `progress`
};

// Values of the closed forms, worked out independently in double precision.
const CurveCase curves[] = {
    {"EaseLinear", Easing::EaseLinear, {0, 0.15f, 0.25f, 0.3f, 0.42f, 0.5f, 0.58f, 0.65f, 0.75f, 1}},
    {"EaseIn",
     Easing::EaseIn,
     {0, 0.003375f, 0.015625f, 0.027f, 0.074088f, 0.125f, 0.195112f, 0.274625f, 0.421875f, 1}},
    {"EaseOut",
     Easing::EaseOut,
     {0, 0.385875f, 0.578125f, 0.657f, 0.804888f, 0.875f, 0.925912f, 0.957125f, 0.984375f, 1}},
    {"EaseInOut",
     Easing::EaseInOut,
     {0, 0.06075f, 0.15625f, 0.216f, 0.381024f, 0.5f, 0.618976f, 0.71825f, 0.84375f, 1}},
    {"EaseInBack",
     Easing::EaseInBack,
     {0, -0.029137f, -0.064062f, -0.0801f, -0.099842f, -0.0875f, -0.045078f, 0.023238f, 0.182813f, 1}},
    {"EaseOutBack",
     Easing::EaseOutBack,
     {0, 0.570113f, 0.817187f, 0.9069f, 1.045078f, 1.0875f, 1.099842f, 1.092488f, 1.064062f, 1}},
    {"EaseKick",
     Easing::EaseKick,
     {0, 0.875f, 0.99537f, 1, 0.921913f, 0.801749f, 0.648f, 0.5f, 0.291545f, 0}},
};

class EasingCurve : public testing::TestWithParam<CurveCase> {};

TEST_P(EasingCurve, MatchesItsClosedFormAcrossTheRange) {
    const CurveCase& curve = GetParam();
    for (std::size_t i = 0; i < progress.size(); ++i) {
        // The table keeps six decimals, so rounding alone can cost 5e-7; the tolerance leaves room
        // for float arithmetic on top.
        EXPECT_NEAR(Evaluate(curve.ease, progress[i]), curve.expected[i], 2e-6f) << "at x = " << progress[i];
    }
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EasingCurve, testing::ValuesIn(curves),
                         [](const testing::TestParamInfo<CurveCase>& param) { return param.param.name; });

TEST(EasingCurveExtremes, BackCurvesOvershootByTheirDocumentedAmount) {
    float lowest = 1;
    float highest = 0;
    // A scan in steps of 0.001 finds the extremes without assuming where they lie.
    for (int step = 0; step <= 1000; ++step) {
        const float x = static_cast<float>(step) / 1000.0f;
        lowest = std::min(lowest, Evaluate(Easing::EaseInBack, x));
        highest = std::max(highest, Evaluate(Easing::EaseOutBack, x));
    }
    EXPECT_NEAR(lowest, -0.0998f, 1e-4f);
    EXPECT_NEAR(highest, 1.0998f, 1e-4f);
}

TEST(EasingCurveExtremes, NumbersOutsideTheNamedCurvesEaseLinearly) {
    // At 0.37 a curve such as EaseIn would give about 0.05, so getting the input back shows the
    // linear fallback.
    for (const int number : {-1, 7, 42}) {
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Easing>(number), 0.37f), 0.37f) << "easing number " << number;
    }
}

}  // namespace
}  // namespace Halvex::SimpleTween
