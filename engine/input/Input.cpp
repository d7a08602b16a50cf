/*
 * Static front for game code over the one shared InputState, which InputModule fills at the start
 * of the frame. Queries read it through a const reference, and rebinding an axis is the one call
 * here that writes to it. The key, button and touch answers stay as sampled until the next frame
 * begins, while the eased axis is worked out at the moment of the call.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

#include "engine/core/TimeState.h"
#include "engine/input/InputState.h"

namespace Engine {
namespace {
const InputState& State() {
    return InputState::Current();
}
}  // namespace

bool Input::GetKey(Key key) {
    return State().GetKey(key);
}
bool Input::GetKeyDown(Key key) {
    return State().GetKeyDown(key);
}
bool Input::GetKeyUp(Key key) {
    return State().GetKeyUp(key);
}
bool Input::anyKeyDown() {
    return State().AnyKeyDown();
}

Key Input::GetFirstKeyDown() {
    return State().FirstKeyDown();
}

float Input::GetAxis(std::string_view axis) {
    return State().Axis(axis, TimeState::Current().unscaledTime);
}
float Input::GetAxisRaw(std::string_view axis) {
    return State().AxisRaw(axis);
}

// The keys are turned into a raw value in InputState::EndSample, so a rebind made during a frame
// first shows in the axis after the next sampling.
void Input::SetAxisKeys(std::string_view axis, const AxisKeys& keys) {
    InputState::Current().SetAxisKeys(axis, keys);
}
AxisKeys Input::GetAxisKeys(std::string_view axis) {
    return State().GetAxisKeys(axis);
}

Vector3 Input::mousePosition() {
    return Vector3(State().mousePosition(), 0.0f);
}
bool Input::GetMouseButton(int button) {
    return State().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return State().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return State().GetMouseButtonUp(button);
}

int Input::touchCount() {
    return static_cast<int>(State().touches().size());
}

// The index is a place in the current list, not a finger id, and may refer to another finger next
// frame. With two touches, 0 and 1 are valid and 2 throws. The result is a copy, so it outlives
// the next frame's changes to the list.
Touch Input::GetTouch(int index) {
    const auto& all = State().touches();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" +
                                std::to_string(all.size()) + " touches)");
    }
    return all[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    return State().touches();
}

Vector3 Input::acceleration() {
    return State().acceleration();
}

}  // namespace Engine
