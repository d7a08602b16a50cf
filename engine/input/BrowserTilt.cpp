#include "engine/input/BrowserTilt.h"

#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr float standardGravity = 9.80665f;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

Vector3 BrowserTilt::FromMotion(const Vector3& reactionMs2, int screenAngle) {
    return OntoScreen(reactionMs2 * (-1.0f / standardGravity), screenAngle);
}

Vector3 BrowserTilt::FromOrientation(double beta, double gamma, int screenAngle) {
    // Gravity's reaction seen from a device turned by beta about x, then gamma about y.
    const double b = Radians(beta);
    const double g = Radians(gamma);
    const Vector3 reaction(static_cast<float>(-std::cos(b) * std::sin(g)), static_cast<float>(std::sin(b)),
                           static_cast<float>(std::cos(b) * std::cos(g)));
    return OntoScreen(-reaction, screenAngle);
}

Vector3 BrowserTilt::OntoScreen(const Vector3& deviceG, int screenAngle) {
    // Quarter turns only: screens turn by those, and exact zeros keep a level phone level.
    switch (((screenAngle % 360) + 360) % 360) {
        case 90:
            return {-deviceG.y, deviceG.x, deviceG.z};
        case 180:
            return {-deviceG.x, -deviceG.y, deviceG.z};
        case 270:
            return {deviceG.y, -deviceG.x, deviceG.z};
        default:
            return deviceG;
    }
}

}  // namespace Engine
