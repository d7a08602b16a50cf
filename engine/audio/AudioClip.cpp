/*
 * Holds PCM that is either given at construction or arrives later through Fill. A pending clip
 * fixes its frame count up front, and Fill fits the samples to it, so the length never changes.
 * Samples is the point where a reader can force completion; WhenReady is the way to wait without
 * forcing it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {
// Both values are used as divisors, the channels for the frame count and the rate for the length,
// so zero must be refused first.
void CheckFormat(int channels, int frequency) {
    if (channels < 1 || frequency < 1)
        throw std::invalid_argument("audio clip needs channels and a sample rate");
}
}  // namespace

AudioClip::AudioClip(std::string clipName, int channelCount, int sampleRate, std::vector<float> pcm)
    : channels_(channelCount), frequency_(sampleRate), samples_(std::move(pcm)) {
    CheckFormat(channels_, frequency_);
    name = std::move(clipName);
    frames_ = samples_.size() / static_cast<std::size_t>(channels_);
    // Drops an incomplete last frame: five stereo samples become two frames and four samples.
    samples_.resize(frames_ * static_cast<std::size_t>(channels_));
}

AudioClip::AudioClip(std::string clipName, int channelCount, int sampleRate, std::size_t frameCount)
    : channels_(channelCount), frequency_(sampleRate), frames_(frameCount), ready_(false) {
    CheckFormat(channels_, frequency_);
    name = std::move(clipName);
}

std::shared_ptr<AudioClip> AudioClip::Pending(std::string clipName, int channelCount, int sampleRate,
                                              std::size_t frameCount) {
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(clipName), channelCount, sampleRate, frameCount));
}

const std::vector<float>& AudioClip::Samples() const {
    if (!ready_ && complete_) {
        // Whoever needs the samples now gets them now; Fill runs from inside.
        const std::function<void()> complete = complete_;
        // Called through a copy because Fill clears complete_ while this call is still running.
        complete();
    }
    // Empty for a pending clip that has no completion set.
    return samples_;
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : Samples()) peak = std::max(peak, std::abs(s));
    return peak;
}

void AudioClip::Fill(std::vector<float> pcm) {
    // The first samples win; a later Fill changes nothing and runs no callbacks.
    if (ready_) return;
    samples_ = std::move(pcm);
    samples_.resize(frames_ * static_cast<std::size_t>(channels_));
    ready_ = true;
    complete_ = nullptr;
    // The list is moved out and ready_ is already set, so a callback that calls WhenReady runs at
    // once instead of growing the list being walked.
    const std::vector<std::function<void()>> waiting = std::move(whenReady_);
    whenReady_.clear();
    for (const auto& then : waiting) then();
}

void AudioClip::WhenReady(std::function<void()> then) {
    if (ready_) {
        then();
        return;
    }
    whenReady_.push_back(std::move(then));
}

void AudioClip::CompleteWith(std::function<void()> complete) {
    complete_ = std::move(complete);
}

}  // namespace Engine
