#include <gtest/gtest.h>

#include "engine/input/BrowserTilt.h"

namespace {

using namespace Engine;

constexpr float g = 9.80665f;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct MotionCase {
    const char* pose;
    Vector3 reactionMs2;
    int screenAngle;
    Vector3 tiltG;
};

// What a phone's browser reports for a pose, and the tilt the game steers by (x > 0 steers right,
// as the SDL accelerometer's reading does).
TEST(BrowserTiltTest, DeviceMotionBecomesTheScreensTiltInG) {
    const MotionCase cases[] = {
        {"flat, face up", {0, 0, g}, 0, {0, 0, -1}},
        {"upright, portrait", {0, g, 0}, 0, {0, -1, 0}},
        {"right edge down, portrait", {-g * 0.5f, 0, g * 0.866f}, 0, {0.5f, 0, -0.866f}},
        {"left edge down, portrait", {g * 0.5f, 0, g * 0.866f}, 0, {-0.5f, 0, -0.866f}},
        // Turned a quarter anticlockwise, the screen's right edge is the device's bottom.
        {"screen's right edge down, landscape 90", {0, g * 0.5f, g * 0.866f}, 90, {0.5f, 0, -0.866f}},
        {"screen's right edge down, landscape 270", {0, -g * 0.5f, g * 0.866f}, 270, {0.5f, 0, -0.866f}},
        {"screen's right edge down, upside down", {g * 0.5f, 0, g * 0.866f}, 180, {0.5f, 0, -0.866f}},
        {"angle given as -90", {0, -g * 0.5f, g * 0.866f}, -90, {0.5f, 0, -0.866f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pose);
        ExpectNear(BrowserTilt::FromMotion(c.reactionMs2, c.screenAngle), c.tiltG);
    }
}

// Browsers that give only angles steer the same as those that give motion for the same pose.
TEST(BrowserTiltTest, OrientationAnglesAgreeWithMotion) {
    struct Pose {
        double beta, gamma;
        Vector3 reactionMs2;
    };
    const Pose poses[] = {
        {0, 0, {0, 0, g}},                       // flat
        {90, 0, {0, g, 0}},                      // upright
        {0, 30, {-g * 0.5f, 0, g * 0.866025f}},  // right edge down
        {0, -30, {g * 0.5f, 0, g * 0.866025f}},  // left edge down
        {60, 30, {-g * 0.25f, g * 0.866025f, g * 0.433013f}},
    };
    for (const auto& pose : poses) {
        for (int angle : {0, 90, 180, 270}) {
            SCOPED_TRACE(testing::Message()
                         << "beta " << pose.beta << " gamma " << pose.gamma << " angle " << angle);
            ExpectNear(BrowserTilt::FromOrientation(pose.beta, pose.gamma, angle),
                       BrowserTilt::FromMotion(pose.reactionMs2, angle));
        }
    }
}

}  // namespace
