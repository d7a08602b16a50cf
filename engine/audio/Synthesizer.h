#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/SynthScore.h"

namespace Engine {

// Renders a note score to mono float PCM at the score's sample rate, scaled to the score's peak. The
// notes can be rendered a few at a time, so the work fits in slices.
class Synthesizer {
public:
    // Raised whenever the same score would render other samples, so renders kept on disk go stale.
    static constexpr std::uint32_t version = 1;

    explicit Synthesizer(SynthScore score);

    // Adds up to `count` more notes to the mix; returns whether notes remain.
    bool RenderNotes(std::size_t count);
    // The finished clip, once every note is in: the tail faded and the peak scaled.
    [[nodiscard]] std::vector<float> TakeMix();

    // Samples in the clip of `score`.
    [[nodiscard]] static std::size_t SampleCount(const SynthScore& score);
    // The whole clip at once.
    [[nodiscard]] static std::vector<float> Render(const SynthScore& score);

private:
    SynthScore score_;
    std::vector<float> mix_;
    std::size_t nextNote_ = 0;
};

}  // namespace Engine
