#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace Engine {

// The browser build's accelerometer: SDL has no sensor in a browser, so the page's `devicemotion`
// events (or, where a browser gives only angles, `deviceorientation`) become the tilt the SDL sensor
// gives on a phone. Phones' browsers send them; iOS only after the player allowed it (dist/web/pre.js
// asks on the first touch).
class WebDeviceMotion {
public:
    WebDeviceMotion();
    ~WebDeviceMotion();
    WebDeviceMotion(const WebDeviceMotion&) = delete;
    WebDeviceMotion& operator=(const WebDeviceMotion&) = delete;

    // The tilt in g on the screen's axes when a reading came since the last call.
    [[nodiscard]] std::optional<Vector3> TakeTilt();

    // Called from the browser's event handlers.
    void OnMotion(const Vector3& reactionMs2);
    void OnOrientation(double beta, double gamma);

private:
    std::optional<Vector3> pending_;
    bool motionGivesGravity_ = false;
};

}  // namespace Engine
