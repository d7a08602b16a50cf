#include "engine/input/WebDeviceMotion.h"

#include <emscripten/em_asm.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/input/BrowserTilt.h"

namespace Engine {

namespace {

// The page's rotation in degrees; browsers without the Screen Orientation API have window.orientation.
// The formatter would space the script as C++ (`== =`), which the browser cannot read.
int ScreenAngle() {
    // clang-format off
    return EM_ASM_INT({
        if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
        return typeof window.orientation === 'number' ? window.orientation : 0;
    });
    // clang-format on
}

// Emscripten 3.1.6 never fills `supportedFields`: a browser without the reading leaves it NaN (or 0
// from a null), and a reading of gravity is never near zero.
EM_BOOL Motion(int, const EmscriptenDeviceMotionEvent* event, void* user) {
    static_cast<WebDeviceMotion*>(user)->OnMotion(
        Vector3(static_cast<float>(event->accelerationIncludingGravityX),
                static_cast<float>(event->accelerationIncludingGravityY),
                static_cast<float>(event->accelerationIncludingGravityZ)));
    return EM_FALSE;
}

EM_BOOL Orientation(int, const EmscriptenDeviceOrientationEvent* event, void* user) {
    static_cast<WebDeviceMotion*>(user)->OnOrientation(event->beta, event->gamma);
    return EM_FALSE;
}

}  // namespace

WebDeviceMotion::WebDeviceMotion() {
    emscripten_set_devicemotion_callback(this, EM_FALSE, Motion);
    emscripten_set_deviceorientation_callback(this, EM_FALSE, Orientation);
}

WebDeviceMotion::~WebDeviceMotion() {
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, nullptr);
}

std::optional<Vector3> WebDeviceMotion::TakeTilt() {
    std::optional<Vector3> tilt;
    tilt.swap(pending_);
    return tilt;
}

void WebDeviceMotion::OnMotion(const Vector3& reactionMs2) {
    constexpr float leastGravity = 1.0f;  // m/s²
    if (!std::isfinite(reactionMs2.x) || !std::isfinite(reactionMs2.y) || !std::isfinite(reactionMs2.z) ||
        glm::length(reactionMs2) < leastGravity)
        return;
    motionGivesGravity_ = true;
    pending_ = BrowserTilt::FromMotion(reactionMs2, ScreenAngle());
}

void WebDeviceMotion::OnOrientation(double beta, double gamma) {
    // Motion with gravity is the better reading: the angles only stand in where it never comes.
    if (motionGivesGravity_ || !std::isfinite(beta) || !std::isfinite(gamma)) return;
    pending_ = BrowserTilt::FromOrientation(beta, gamma, ScreenAngle());
}

}  // namespace Engine
