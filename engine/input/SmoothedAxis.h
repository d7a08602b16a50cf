#pragma once

namespace Engine {

// A virtual axis that eases toward its raw value like a game engine's default keyboard axis:
// toward a non-zero raw value at `sensitivity` units per second, back to 0 at `gravity`, snapping
// through 0 when the direction flips. Exact in time: between changes the value is a closed form,
// so it does not matter how often it is read.
class SmoothedAxis {
public:
    static constexpr float sensitivity = 3.0f;
    static constexpr float gravity = 3.0f;

    void SetRaw(float raw, double now);
    [[nodiscard]] float Value(double now) const;
    [[nodiscard]] float raw() const { return raw_; }
    void Reset();

private:
    float raw_ = 0.0f;
    float anchorValue_ = 0.0f;
    double anchorTime_ = 0.0;
};

}  // namespace Engine
