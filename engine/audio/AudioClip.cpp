#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

AudioClip::AudioClip(std::string clipName, int channelCount, int sampleRate, std::vector<float> pcm)
    : channels_(channelCount), frequency_(sampleRate), samples_(std::move(pcm)) {
    if (channels_ < 1 || frequency_ < 1)
        throw std::invalid_argument("audio clip needs channels and a sample rate");
    name = std::move(clipName);
    samples_.resize(FrameCount() * static_cast<std::size_t>(channels_));
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples_) peak = std::max(peak, std::abs(s));
    return peak;
}

}  // namespace Engine
