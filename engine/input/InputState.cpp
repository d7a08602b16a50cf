/*
 * Holds the input of one frame and turns it into answers about keys, buttons, touches and axes. A
 * frame runs in a fixed order: BeginFrame clears what lasts one frame, the source reports its
 * changes, and EndSample feeds the axes from the keys then held. Held keys and buttons carry over
 * between frames, while the pressed and released flags mark changes only.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

InputState& InputState::Current() {
    static InputState state;
    return state;
}

void InputState::BeginFrame() {
    down_.reset();
    up_.reset();
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    // Finished touches must go before the loop below, which would otherwise turn them back to
    // Stationary and keep them in the list.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.0f);
    }
    // A finger lifted in the frame it landed shows Began first, then Ended in this frame.
    for (int id : endingNextFrame_) {
        if (Touch* t = FindTouch(id)) t->phase = TouchPhase::Ended;
    }
    endingNextFrame_.clear();
}

// An override of 0 still replaces the keys, since only an empty optional falls back to KeysRaw.
void InputState::EndSample(double now) {
    for (auto& [name, axis] : axes_) axis.smoothed.SetRaw(axis.overrideRaw.value_or(KeysRaw(axis)), now);
}

// Assigning a fresh state also drops held keys, touches and axis overrides, and brings back the
// default key bindings.
void InputState::Reset() {
    *this = InputState{};
}

// A repeated press of a held key is ignored, so it doesn't count as a new one. Key::Count is
// turned away because it lies one past the last bit, where test() would throw. A key pressed and
// released within one sampling reads as down and up, but not as held.
void InputState::PressKey(Key key) {
    if (key == Key::None || key == Key::Count || held_.test(Index(key))) return;
    held_.set(Index(key));
    down_.set(Index(key));
}

void InputState::ReleaseKey(Key key) {
    if (key == Key::None || key == Key::Count || !held_.test(Index(key))) return;
    held_.reset(Index(key));
    up_.set(Index(key));
}

void InputState::PressMouseButton(int button) {
    if (button < 0 || button >= mouseButtons || mouseHeld_[static_cast<std::size_t>(button)]) return;
    mouseHeld_[static_cast<std::size_t>(button)] = true;
    mouseDown_[static_cast<std::size_t>(button)] = true;
}

void InputState::ReleaseMouseButton(int button) {
    if (button < 0 || button >= mouseButtons || !mouseHeld_[static_cast<std::size_t>(button)]) return;
    mouseHeld_[static_cast<std::size_t>(button)] = false;
    mouseUp_[static_cast<std::size_t>(button)] = true;
}

bool InputState::GetMouseButton(int button) const {
    return button >= 0 && button < mouseButtons && mouseHeld_[static_cast<std::size_t>(button)];
}

bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < mouseButtons && mouseDown_[static_cast<std::size_t>(button)];
}

bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < mouseButtons && mouseUp_[static_cast<std::size_t>(button)];
}

// The pointer leads into touches_, so it is good only until a touch is added or erased.
Touch* InputState::FindTouch(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

void InputState::BeginTouch(int fingerId, const Vector2& position) {
    // A second begin for a listed finger only moves it, which keeps one entry per finger id.
    if (Touch* existing = FindTouch(fingerId)) {
        existing->position = position;
        return;
    }
    Touch t;
    t.fingerId = fingerId;
    t.position = position;
    t.phase = TouchPhase::Began;
    touches_.push_back(t);
}

void InputState::MoveTouch(int fingerId, const Vector2& position) {
    Touch* t = FindTouch(fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    // The step must be added before the position is overwritten. Several moves in one frame add
    // up: x going from 10 to 14 to 13 gives 4 - 1 = 3.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A finger that lands and moves in the same frame stays Began, so readers don't miss the
    // landing.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputState::EndTouch(int fingerId, bool canceled) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    if (t->phase == TouchPhase::Began) {
        endingNextFrame_.push_back(fingerId);
        return;
    }
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void InputState::OverrideAxisRaw(std::string_view axis, std::optional<float> raw) {
    auto it = axes_.find(axis);
    if (it == axes_.end())
        throw std::invalid_argument("input axis '" + std::string(axis) + "' is not set up");
    it->second.overrideRaw = raw;
}

void InputState::SetAxisKeys(std::string_view axis, const AxisKeys& keys) {
    auto it = axes_.find(axis);
    if (it == axes_.end())
        throw std::invalid_argument("input axis '" + std::string(axis) + "' is not set up");
    it->second.keys = keys;
}

AxisKeys InputState::GetAxisKeys(std::string_view axis) const {
    return Setup(axis).keys;
}

Key InputState::FirstKeyDown() const {
    for (std::size_t i = 0; i < keyCount; ++i) {
        if (down_.test(i)) return static_cast<Key>(i);
    }
    return Key::None;
}

const InputState::AxisSetup& InputState::Setup(std::string_view axis) const {
    auto it = axes_.find(axis);
    if (it == axes_.end())
        throw std::invalid_argument("input axis '" + std::string(axis) + "' is not set up");
    return it->second;
}

// Two keys for the same direction count once, and opposite directions cancel: D with RightArrow
// gives 1, and adding A gives 0. An unbound slot adds nothing, because PressKey never sets the bit
// of Key::None.
float InputState::KeysRaw(const AxisSetup& axis) const {
    float raw = 0.0f;
    if (GetKey(axis.keys.positive) || GetKey(axis.keys.positiveAlt)) raw += 1.0f;
    if (GetKey(axis.keys.negative) || GetKey(axis.keys.negativeAlt)) raw -= 1.0f;
    return raw;
}

// Magnitudes are compared, so a stick at -0.8 beats keys eased to 0.5, while one at 0.15 is inside
// the dead zone and ignored. On a tie the keys win.
float InputState::Axis(std::string_view axis, double now) const {
    const AxisSetup& setup = Setup(axis);
    const float keys = setup.smoothed.Value(now);
    // An analog stick needs no easing; it wins when pushed further than the keys.
    if (setup.stick && std::abs(stick_) > stickDeadZone && std::abs(stick_) > std::abs(keys)) return stick_;
    return keys;
}

// The stick is weighed against the unsmoothed keys here, so it can lose to a key just pressed
// while Axis, whose key value is still easing in, returns the stick.
float InputState::AxisRaw(std::string_view axis) const {
    const AxisSetup& setup = Setup(axis);
    if (setup.stick && std::abs(stick_) > stickDeadZone && std::abs(stick_) > std::abs(setup.smoothed.raw()))
        return stick_;
    return setup.smoothed.raw();
}

}  // namespace Engine
