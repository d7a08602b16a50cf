#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"

namespace Engine {

// A named sound held as interleaved float PCM in [-1, 1], so every device and test can read it.
class AudioClip : public Asset {
public:
    AudioClip(std::string clipName, int channelCount, int sampleRate, std::vector<float> pcm);

    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] int frequency() const { return frequency_; }
    [[nodiscard]] const std::vector<float>& Samples() const { return samples_; }
    // Sample frames (one value per channel each).
    [[nodiscard]] std::size_t FrameCount() const {
        return samples_.size() / static_cast<std::size_t>(channels_);
    }
    // Seconds.
    [[nodiscard]] double length() const { return static_cast<double>(FrameCount()) / frequency_; }
    // Largest absolute sample value.
    [[nodiscard]] float Peak() const;

private:
    int channels_;
    int frequency_;
    std::vector<float> samples_;
};

}  // namespace Engine
