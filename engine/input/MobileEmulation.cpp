#include "engine/input/MobileEmulation.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputState.h"

namespace Engine {

void MobileEmulation::Sample(InputState& state) {
    // The inner source's own tilt, without the keys' share of the last frame: a sensor (or a
    // script) reports only when the tilt changes, and the keys must not pile up on it.
    state.SetAcceleration(innerTilt_);
    inner_.Sample(state);
    innerTilt_ = state.acceleration();
    const Vector2 pointer = state.mousePosition();
    if (state.GetMouseButtonDown(0)) state.BeginTouch(emulatedFingerId, pointer);
    if (state.GetMouseButton(0)) state.MoveTouch(emulatedFingerId, pointer);
    if (state.GetMouseButtonUp(0)) {
        state.MoveTouch(emulatedFingerId, pointer);
        state.EndTouch(emulatedFingerId);
    }
    float keys = 0.0f;
    if (state.GetKey(Key::Q)) keys -= tiltG;
    if (state.GetKey(Key::E)) keys += tiltG;
    if (keys == 0.0f) return;
    const float sideways = innerTilt_.x + keys;
    const float rest = 1.0f - sideways * sideways - innerTilt_.y * innerTilt_.y;
    state.SetAcceleration({sideways, innerTilt_.y, -std::sqrt(std::max(rest, 0.0f))});
}

}  // namespace Engine
