/*
 * Samples an envelope at chosen times and gate lengths and compares the level with the expected
 * one within a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/audio/AdsrEnvelope.h"

namespace {

TEST(AdsrEnvelopeTest, RisesDecaysHoldsAndReleases) {
    const Engine::AdsrEnvelope envelope(0.1f, 0.2f, 0.5f, 0.1f);
    struct Case {
        double t;
        double gate;
        float level;
        float tolerance;
    };
    // At 0.55 with the gate closed at 0.5, half of the 0.1 release has passed, so 0.5 has fallen
    // to 0.25.
    const Case cases[] = {
        {-0.1, 0.5, 0.0f, 0},      {0.0, 0.5, 0.0f, 1e-6f}, {0.05, 0.5, 0.5f, 1e-6f},
        {0.1, 0.5, 1.0f, 1e-6f},   {0.3, 0.5, 0.5f, 0.01f}, {0.45, 0.5, 0.5f, 0.01f},
        {0.55, 0.5, 0.25f, 0.01f}, {0.6, 0.5, 0.0f, 1e-6f}, {0.7, 0.5, 0.0f, 0},
        {0.1, 0.05, 0.25f, 1e-5f},  // released before the attack peaked
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(envelope.Level(c.t, c.gate), c.level, c.tolerance) << "t " << c.t << " gate " << c.gate;
    }
}

}  // namespace
