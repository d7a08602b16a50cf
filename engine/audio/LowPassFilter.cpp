#include "engine/audio/LowPassFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

float LowPassFilter::Process(float input, float cutoffHz) {
    // The Chamberlin form is only stable well below Nyquist; a sixth of the rate is plenty for sweeps.
    const float cutoff = std::clamp(cutoffHz, 10.0f, static_cast<float>(sampleRate_) / 6.0f);
    const float f = 2.0f * std::sin(std::numbers::pi_v<float> * cutoff / static_cast<float>(sampleRate_));
    constexpr float damping = 1.3f;
    low_ += f * band_;
    const float high = input - low_ - damping * band_;
    band_ += f * high;
    return low_;
}

}  // namespace Engine
