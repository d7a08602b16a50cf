/*
 * Checks the sideways offset that bends the tube: against tabulated points, for equal results
 * wherever scroll plus look-ahead give the same distance, and for no bend at zero amplitude.
 */
#include <gtest/gtest.h>

#include "game/content/TubeBend.h"

namespace {

using Halvex::Spiralrun::TubeBend;

struct CurvePoint {
    float z;
    float x;
    float y;
};

// Reference values of the curve with frequency 0.1, amplitude 10 and no scroll, to four decimals.
class TubeBendCurve : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(TubeBendCurve, MatchesReferenceValues) {
    const CurvePoint p = GetParam();
    const Engine::Vector3 offset = TubeBend::Offset(p.z, 0.0f, 10.0f, 0.1f);
    // Ten times the table's own rounding error of 0.00005, which leaves room for float error in
    // the evaluation.
    EXPECT_NEAR(offset.x, p.x, 5e-4f);
    EXPECT_NEAR(offset.y, p.y, 5e-4f);
    // The bend shifts a point sideways only, so z is compared exactly.
    EXPECT_EQ(offset.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Reference, TubeBendCurve,
                         ::testing::Values(CurvePoint{0, 10.0000f, 0.0000f},
                                           CurvePoint{100, 10.2631f, 0.0694f},
                                           CurvePoint{500, 11.2391f, 1.4358f},
                                           CurvePoint{1000, 12.9608f, 2.7226f},
                                           CurvePoint{2000, 4.3428f, -8.8084f}));

TEST(TubeBend, DependsOnlyOnDistanceAlongTheCourse) {
    // Scrolling by 300 and looking 200 ahead is the same course point as looking 500 ahead unscrolled.
    const auto scrolled = TubeBend::Offset(200.0f, 300.0f, 10.0f, 0.1f);
    const auto still = TubeBend::Offset(500.0f, 0.0f, 10.0f, 0.1f);
    EXPECT_NEAR(scrolled.x, still.x, 1e-4f);
    EXPECT_NEAR(scrolled.y, still.y, 1e-4f);
}

TEST(TubeBend, ZeroAmplitudeIsStraight) {
    for (float z : {0.0f, 123.0f, 4567.0f}) {
        const auto offset = TubeBend::Offset(z, 99.0f, 0.0f, 0.1f);
        // Compared exactly although the scroll is 99: amplitude has to cancel the curve
        // completely, not merely make it small.
        EXPECT_EQ(offset, Engine::Vector3(0.0f));
    }
}

}  // namespace
