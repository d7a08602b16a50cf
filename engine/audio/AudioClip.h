#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"

namespace Engine {

// A named sound held as interleaved float PCM in [-1, 1], so every device and test can read it.
// A clip can be made before its samples (a score still rendering off the frame): it knows its
// name, format and length at once, plays nothing until the samples arrive whole, and reading the
// samples before then completes the rendering on the spot.
class AudioClip : public Asset {
public:
    AudioClip(std::string clipName, int channelCount, int sampleRate, std::vector<float> pcm);
    // A clip of `frameCount` frames whose samples come later through Fill.
    [[nodiscard]] static std::shared_ptr<AudioClip> Pending(std::string clipName, int channelCount,
                                                            int sampleRate, std::size_t frameCount);

    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] int frequency() const { return frequency_; }
    [[nodiscard]] bool IsReady() const { return ready_; }
    // Completes a pending clip first (see CompleteWith).
    [[nodiscard]] const std::vector<float>& Samples() const;
    // Sample frames (one value per channel each).
    [[nodiscard]] std::size_t FrameCount() const { return frames_; }
    // Seconds.
    [[nodiscard]] double length() const { return static_cast<double>(FrameCount()) / frequency_; }
    // Largest absolute sample value.
    [[nodiscard]] float Peak() const;

    // Main thread: the samples of a pending clip arrive (cut or padded to its length), and everything
    // waiting for them runs.
    void Fill(std::vector<float> pcm);
    // Runs `then` once the samples are there; at once when they already are.
    void WhenReady(std::function<void()> then);
    // How a pending clip's samples can be had at once (finishing its rendering on this thread).
    void CompleteWith(std::function<void()> complete);

private:
    AudioClip(std::string clipName, int channelCount, int sampleRate, std::size_t frameCount);

    int channels_;
    int frequency_;
    std::size_t frames_ = 0;
    bool ready_ = true;
    std::vector<float> samples_;
    std::vector<std::function<void()>> whenReady_;
    std::function<void()> complete_;
};

}  // namespace Engine
