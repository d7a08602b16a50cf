#pragma once

#include <array>
#include <bitset>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/AxisKeys.h"
#include "engine/input/Key.h"
#include "engine/input/SmoothedAxis.h"
#include "engine/input/Touch.h"

namespace Engine {

// Everything input sources report, kept per frame: keys and buttons held, pressed and released
// this frame, the pointer, touches, tilt and the virtual axes. Sources write it during the
// frame-begin phase; Input reads it.
class InputState {
public:
    static constexpr int mouseButtons = 3;
    static constexpr float stickDeadZone = 0.19f;

    [[nodiscard]] static InputState& Current();

    // Starts a frame: clears this frame's presses and releases and retires ended touches.
    void BeginFrame();
    // Ends sampling at `now` (seconds of unscaled time): the axes take their new raw values.
    void EndSample(double now);
    void Reset();

    void PressKey(Key key);
    void ReleaseKey(Key key);
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    void SetMousePosition(const Vector2& bottomLeftPixels) { mousePosition_ = bottomLeftPixels; }
    void BeginTouch(int fingerId, const Vector2& position);
    void MoveTouch(int fingerId, const Vector2& position);
    void EndTouch(int fingerId, bool canceled = false);
    void SetAcceleration(const Vector3& g) { acceleration_ = g; }
    void SetStick(float horizontal) { stick_ = horizontal; }
    // Replaces the keys' raw value of an axis ("Horizontal", "Vertical") until cleared.
    void OverrideAxisRaw(std::string_view axis, std::optional<float> raw);
    // Rebinds the keys of an axis; Key::None leaves a slot unbound. Reset restores the defaults.
    void SetAxisKeys(std::string_view axis, const AxisKeys& keys);
    [[nodiscard]] AxisKeys GetAxisKeys(std::string_view axis) const;

    [[nodiscard]] bool GetKey(Key key) const { return held_.test(Index(key)); }
    [[nodiscard]] bool GetKeyDown(Key key) const { return down_.test(Index(key)); }
    [[nodiscard]] bool GetKeyUp(Key key) const { return up_.test(Index(key)); }
    [[nodiscard]] bool AnyKeyDown() const { return down_.any(); }
    // The lowest-numbered key that went down this frame, or Key::None.
    [[nodiscard]] Key FirstKeyDown() const;
    [[nodiscard]] bool GetMouseButton(int button) const;
    [[nodiscard]] bool GetMouseButtonDown(int button) const;
    [[nodiscard]] bool GetMouseButtonUp(int button) const;
    [[nodiscard]] Vector2 mousePosition() const { return mousePosition_; }
    [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
    [[nodiscard]] Vector3 acceleration() const { return acceleration_; }
    // Smoothed value at `now`; throws std::invalid_argument for an axis that is not set up.
    [[nodiscard]] float Axis(std::string_view axis, double now) const;
    [[nodiscard]] float AxisRaw(std::string_view axis) const;

private:
    struct AxisSetup {
        AxisKeys keys;
        bool stick;
        SmoothedAxis smoothed;
        std::optional<float> overrideRaw;
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    [[nodiscard]] const AxisSetup& Setup(std::string_view axis) const;
    [[nodiscard]] float KeysRaw(const AxisSetup& axis) const;
    [[nodiscard]] Touch* FindTouch(int fingerId);

    static constexpr std::size_t keyCount = static_cast<std::size_t>(Key::Count);
    std::bitset<keyCount> held_, down_, up_;
    std::array<bool, mouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vector2 mousePosition_{0.0f};
    std::vector<Touch> touches_;
    std::vector<int> endingNextFrame_;
    Vector3 acceleration_{0.0f};
    float stick_ = 0.0f;
    std::map<std::string, AxisSetup, std::less<>> axes_{
        {"Horizontal", {{Key::LeftArrow, Key::RightArrow, Key::A, Key::D}, true, {}, {}}},
        {"Vertical", {{Key::DownArrow, Key::UpArrow, Key::S, Key::W}, false, {}, {}}}};
};

}  // namespace Engine
