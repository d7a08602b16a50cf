#pragma once

namespace Engine {

// Attack (linear), decay (exponential towards the sustain level), release (linear to silence after
// the gate closes). Times in seconds.
class AdsrEnvelope {
public:
    AdsrEnvelope(float attack, float decay, float sustain, float release);

    // Level at `t` seconds into a note whose gate closes at `gate` seconds; 0 once released.
    [[nodiscard]] float Level(double t, double gate) const;
    [[nodiscard]] float release() const { return release_; }

private:
    [[nodiscard]] float HeldLevel(double t) const;

    float attack_;
    float decay_;
    float sustain_;
    float release_;
};

}  // namespace Engine
