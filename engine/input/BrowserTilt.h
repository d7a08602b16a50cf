#pragma once

#include "engine/core/Math.h"

namespace Engine {

// A browser's device motion as the game's tilt. Browsers report the reaction to gravity
// (`accelerationIncludingGravity`) in m/s² on the device's own axes (x right and y up in its natural
// orientation, z out of the screen), as Android's sensor does, whatever way the page is turned; the
// game wants g on the screen's axes with gravity's sign: lying flat, face up, (0, 0, -1).
class BrowserTilt {
public:
    // `screenAngle` is the page's rotation from the natural orientation in degrees
    // (screen.orientation.angle: 90 with the device turned a quarter anticlockwise).
    [[nodiscard]] static Vector3 FromMotion(const Vector3& reactionMs2, int screenAngle);
    // For browsers that give only angles (`deviceorientation`, degrees): beta about x, gamma about y.
    [[nodiscard]] static Vector3 FromOrientation(double beta, double gamma, int screenAngle);

private:
    // Device axes in g onto the screen's axes, turned by the page's rotation.
    [[nodiscard]] static Vector3 OntoScreen(const Vector3& deviceG, int screenAngle);
};

}  // namespace Engine
