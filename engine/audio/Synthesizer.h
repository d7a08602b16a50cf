#pragma once

#include <vector>

namespace Engine {

class SynthScore;

// Renders a note score to mono float PCM at the score's sample rate, scaled to the score's peak.
class Synthesizer {
public:
    [[nodiscard]] static std::vector<float> Render(const SynthScore& score);
};

}  // namespace Engine
