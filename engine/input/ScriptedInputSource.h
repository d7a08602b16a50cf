#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

namespace Engine {

// Input told by code (tests, the autopilot): each call is queued and happens at the next sample,
// in the order given. Axis values and tilt stay until changed.
class ScriptedInputSource final : public InputSource {
public:
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Down and up within the same frame.
    void Tap(Key key);
    // The raw value an axis eases toward, in place of its keys; nullopt gives the keys back.
    void SetAxisRaw(const std::string& axis, std::optional<float> raw);
    void SetStick(float horizontal);
    void MoveMouse(const Vector2& bottomLeftPixels);
    void MouseDown(int button);
    void MouseUp(int button);
    void TouchBegin(int fingerId, const Vector2& position);
    void TouchMove(int fingerId, const Vector2& position);
    void TouchEnd(int fingerId);
    void SetTilt(const Vector3& accelerationInG);

    void Sample(InputState& state) override;

private:
    std::vector<std::function<void(InputState&)>> queued_;
};

}  // namespace Engine
