#include "engine/input/MobileEmulation.h"

#include <cmath>

#include "engine/input/InputState.h"

namespace Engine {

void MobileEmulation::Sample(InputState& state) {
    inner_.Sample(state);
    const Vector2 pointer = state.mousePosition();
    if (state.GetMouseButtonDown(0)) state.BeginTouch(emulatedFingerId, pointer);
    if (state.GetMouseButton(0)) state.MoveTouch(emulatedFingerId, pointer);
    if (state.GetMouseButtonUp(0)) {
        state.MoveTouch(emulatedFingerId, pointer);
        state.EndTouch(emulatedFingerId);
    }
    float sideways = 0.0f;
    if (state.GetKey(Key::Q)) sideways -= tiltG;
    if (state.GetKey(Key::E)) sideways += tiltG;
    // Held flat, face up, with gravity into the screen.
    state.SetAcceleration({sideways, 0.0f, -std::sqrt(1.0f - sideways * sideways)});
}

}  // namespace Engine
