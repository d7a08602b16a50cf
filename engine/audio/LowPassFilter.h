#pragma once

namespace Engine {

// A two-pole state-variable low-pass whose cutoff may change every sample (filter sweeps).
class LowPassFilter {
public:
    explicit LowPassFilter(int sampleRate) : sampleRate_(sampleRate) {}

    float Process(float input, float cutoffHz);

private:
    int sampleRate_;
    float low_ = 0;
    float band_ = 0;
};

}  // namespace Engine
