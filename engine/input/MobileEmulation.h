#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"

namespace Engine {

// A desktop standing in for a phone: the left mouse button drives the first touch and Q/E tilt
// the device left and right. Wraps the real source and adds to what it reported; with no sensor
// the device lies flat, face up.
class MobileEmulation final : public InputSource {
public:
    static constexpr int emulatedFingerId = 0;
    static constexpr float tiltG = 0.5f;  // sideways pull of a held tilt, in g

    explicit MobileEmulation(InputSource& inner) : inner_(inner) {}
    void Sample(InputState& state) override;

private:
    InputSource& inner_;
    Vector3 innerTilt_{0.0f, 0.0f, -1.0f};
};

}  // namespace Engine
