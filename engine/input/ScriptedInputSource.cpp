/*
 * Turns method calls into input by storing a closure for each one, with its arguments captured by
 * value. Nothing reaches an InputState until Sample runs the closures in queue order, so the
 * relative order of calls decides what the state sees. Sample applies the entire queue at once,
 * however many calls it holds.
 */
#include "engine/input/ScriptedInputSource.h"

#include "engine/input/InputState.h"

namespace Engine {

void ScriptedInputSource::KeyDown(Key key) {
    queued_.push_back([key](InputState& s) { s.PressKey(key); });
}

void ScriptedInputSource::KeyUp(Key key) {
    queued_.push_back([key](InputState& s) { s.ReleaseKey(key); });
}

void ScriptedInputSource::Tap(Key key) {
    KeyDown(key);
    KeyUp(key);
}

void ScriptedInputSource::SetAxisRaw(const std::string& axis, std::optional<float> raw) {
    queued_.push_back([axis, raw](InputState& s) { s.OverrideAxisRaw(axis, raw); });
}

void ScriptedInputSource::SetStick(float horizontal) {
    queued_.push_back([horizontal](InputState& s) { s.SetStick(horizontal); });
}

void ScriptedInputSource::MoveMouse(const Vector2& position) {
    queued_.push_back([position](InputState& s) { s.SetMousePosition(position); });
}

void ScriptedInputSource::MouseDown(int button) {
    queued_.push_back([button](InputState& s) { s.PressMouseButton(button); });
}

void ScriptedInputSource::MouseUp(int button) {
    queued_.push_back([button](InputState& s) { s.ReleaseMouseButton(button); });
}

void ScriptedInputSource::TouchBegin(int fingerId, const Vector2& position) {
    queued_.push_back([fingerId, position](InputState& s) { s.BeginTouch(fingerId, position); });
}

void ScriptedInputSource::TouchMove(int fingerId, const Vector2& position) {
    queued_.push_back([fingerId, position](InputState& s) { s.MoveTouch(fingerId, position); });
}

void ScriptedInputSource::TouchEnd(int fingerId) {
    queued_.push_back([fingerId](InputState& s) { s.EndTouch(fingerId); });
}

void ScriptedInputSource::SetTilt(const Vector3& acceleration) {
    queued_.push_back([acceleration](InputState& s) { s.SetAcceleration(acceleration); });
}

void ScriptedInputSource::Sample(InputState& state) {
    // Moving the queue out first lets a call made while these run wait for the next sample instead
    // of growing the vector being looped over.
    auto due = std::move(queued_);
    // A moved-from vector is valid but its contents are unspecified; clearing makes it surely
    // empty.
    queued_.clear();
    for (auto& apply : due) apply(state);
}

}  // namespace Engine
