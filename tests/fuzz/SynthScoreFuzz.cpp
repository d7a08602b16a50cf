// The audio score reader: a score file either stops with one SceneLoadError or gives a score inside the
// reader's limits (sample rate, length, sounding time), whose notes all belong to its voices and start
// within it; a small accepted score also renders to finite samples of exactly its length.
// Input: the text of a score file ({"kind": "synth", "beats", "voices", "tracks", ...}).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/audio/SynthScore.h"
#include "engine/audio/Synthesizer.h"
#include "engine/reflect/SceneLoadError.h"
#include "engine/scene/SceneLoader.h"

namespace {

// Rendering costs time in proportion to the notes' sounding time; the fuzzer renders only the quick ones.
constexpr double renderedSeconds = 2;

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "synth score fuzz: %s\n", what);
    std::abort();
}

void CheckWithinLimits(const Engine::SynthScore& score) {
    if (score.sampleRate < 8000 || score.sampleRate > Engine::SynthScore::maxSampleRate)
        Fault("a sample rate outside the limits was accepted");
    if (!(score.LengthSeconds() > 0) || score.LengthSeconds() > Engine::SynthScore::maxSeconds)
        Fault("a length outside the limits was accepted");
    double sounding = 0;
    for (const Engine::SynthScore::Note& note : score.notes) {
        if (note.voice < 0 || static_cast<std::size_t>(note.voice) >= score.voices.size())
            Fault("a note plays a voice the score does not have");
        if (!(note.startBeat >= 0 && note.startBeat < score.beats)) Fault("a note starts outside the score");
        if (!(note.beats > 0 && note.beats <= score.beats)) Fault("a note lasts longer than the score");
        sounding +=
            note.beats * score.SecondsPerBeat() + score.voices[static_cast<std::size_t>(note.voice)].release;
    }
    if (sounding > Engine::SynthScore::maxSoundingSeconds)
        Fault("more sounding time than the limit was accepted");
    if (sounding > renderedSeconds || score.LengthSeconds() > renderedSeconds) return;
    const std::vector<float> samples = Engine::Synthesizer::Render(score);
    const auto expected = static_cast<std::size_t>(std::llround(score.LengthSeconds() * score.sampleRate));
    if (samples.size() != std::max<std::size_t>(expected, 1)) Fault("the clip is not as long as the score");
    for (const float sample : samples) {
        if (!std::isfinite(sample)) Fault("a rendered sample is not finite");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const nlohmann::json description = Engine::SceneLoader::ParseText(text, "fuzz.json");
        CheckWithinLimits(Engine::SynthScore::Parse(description, "fuzz.json"));
    } catch (const Engine::SceneLoadError&) {
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "synth score fuzz: an exception other than SceneLoadError escaped: %s\n",
                     error.what());
        std::abort();
    }
    return 0;
}
