/*
 * Renders a SynthScore into one buffer of mono samples. RenderNotes works through the notes in
 * order, renders each into a buffer of its own and adds that to the mix, remembering its place so
 * the work can be spread over several calls. Once it returns false, TakeMix fades and scales the
 * mix and moves it out, so it is called once, at the end. Render does the whole sequence in one
 * go.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "engine/audio/AdsrEnvelope.h"
#include "engine/audio/LowPassFilter.h"

namespace Engine {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// Deterministic white noise, so a score renders the same clip every time.
class NoiseGenerator {
public:
    // The + 1 keeps seed 0 from giving state 0, which the shifts and xors in Next could not leave.
    explicit NoiseGenerator(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the - 1 centres it on zero.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// One cycle of the waveform at `phase` in [0, 1).
float Wave(SynthScore::Waveform wave, double phase) {
    switch (wave) {
        case SynthScore::Waveform::Sine:
            return static_cast<float>(std::sin(twoPi * phase));
        case SynthScore::Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case SynthScore::Waveform::Triangle:
            return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        case SynthScore::Waveform::Saw:
            return static_cast<float>(2 * phase - 1);
        case SynthScore::Waveform::Noise:
            // RenderNote takes noise from NoiseGenerator and does not come here for it.
            return 0;
    }
    return 0;
}

float Cutoff(const SynthScore::Voice& voice, double t) {
    if (voice.lowpassTime <= 0) return voice.lowpassTo;
    const double progress = std::min(1.0, t / voice.lowpassTime);
    // Equal times give equal ratios: from 8000 to 500 Hz in 0.2 s, the cutoff at 0.1 s is 2000 Hz.
    // Progress stops at 1, so it then stays at lowpassTo.
    return static_cast<float>(voice.lowpassFrom * std::pow(voice.lowpassTo / voice.lowpassFrom, progress));
}

std::vector<float> RenderNote(const SynthScore& score, const SynthScore::Note& note, std::uint32_t seed) {
    const SynthScore::Voice& voice = score.voices[static_cast<std::size_t>(note.voice)];
    const AdsrEnvelope envelope(voice.attack, voice.decay, voice.sustain, voice.release);
    const double gate = note.beats * score.SecondsPerBeat();
    const double rate = score.sampleRate;
    // The release sounds after the gate: 0.5 s held plus 0.25 s of release at 44100 Hz make 33075
    // samples.
    const auto length = static_cast<std::size_t>(std::ceil((gate + voice.release) * rate));
    // The extra share of the frequency at time 0: +12 semitones give 1, so the note starts at
    // double pitch, and -12 give -0.5.
    const double sweepStart = std::pow(2.0, voice.pitchSweep / 12.0) - 1.0;

    std::vector<float> out(length);
    std::vector<double> phases(voice.partials.size(), 0.0);
    NoiseGenerator noise(seed);
    LowPassFilter filter(score.sampleRate);
    const float gain = voice.volume * note.velocity;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        float value = 0;
        if (voice.wave == SynthScore::Waveform::Noise) {
            value = noise.Next();
        } else {
            const double hz = note.frequency * (1.0 + sweepStart * std::exp(-t / voice.pitchSweepTime));
            for (std::size_t p = 0; p < voice.partials.size(); ++p) {
                value += voice.partials[p].second * Wave(voice.wave, phases[p]);
                // The phase is accumulated per sample, so a sweeping pitch bends the wave without
                // jumps. Taking off the floor keeps it in the [0, 1) that Wave expects.
                phases[p] += hz * voice.partials[p].first / rate;
                phases[p] -= std::floor(phases[p]);
            }
        }
        if (voice.lowpassFrom > 0) value = filter.Process(value, Cutoff(voice, t));
        out[i] = value * gain * envelope.Level(t, gate);
    }
    return out;
}

void ScaleToPeak(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    // A silent mix has no peak to divide by.
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

// A clip that does not loop ends in silence, whatever its last note was doing.
void FadeOutTail(std::vector<float>& samples, int sampleRate) {
    // 5 ms, or 220 samples at 44100 Hz, and less if the clip is shorter. Index 0 is the last
    // sample, which becomes 0.
    const std::size_t fade = std::min(samples.size(), static_cast<std::size_t>(sampleRate / 200));
    for (std::size_t i = 0; i < fade; ++i) {
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
}

}  // namespace

// Sizes the mix from score_, as the parameter has been moved from; score_ must therefore be
// initialized before mix_.
Synthesizer::Synthesizer(SynthScore score) : score_(std::move(score)), mix_(SampleCount(score_)) {}

std::size_t Synthesizer::SampleCount(const SynthScore& score) {
    const auto length = static_cast<std::size_t>(std::llround(score.LengthSeconds() * score.sampleRate));
    // 0.001 beats at tempo 1000 and 8000 Hz round to 0 samples; the minimum of 1 keeps the modulo
    // in RenderNotes from dividing by zero.
    return std::max<std::size_t>(length, 1);
}

// Returns whether notes are left. A count of 0 makes no progress, so a loop on the result needs a
// positive one.
bool Synthesizer::RenderNotes(std::size_t count) {
    const std::size_t end = std::min(score_.notes.size(), nextNote_ + count);
    for (; nextNote_ < end; ++nextNote_) {
        const SynthScore::Note& note = score_.notes[nextNote_];
        // Each note's noise has its own seed, its place in the score, so slices render what one pass would.
        const std::vector<float> sound = RenderNote(score_, note, static_cast<std::uint32_t>(nextNote_ + 1));
        const auto start = static_cast<std::size_t>(
            std::llround(note.startBeat * score_.SecondsPerBeat() * score_.sampleRate));
        for (std::size_t i = 0; i < sound.size(); ++i) {
            std::size_t at = start + i;
            if (at >= mix_.size()) {
                if (!score_.loop) break;
                // In a looping mix of 1000 samples, a sound of 250 starting at 900 puts its last
                // 150 at 0 to 149.
                at %= mix_.size();
            }
            mix_[at] += sound[i];
        }
    }
    return nextNote_ < score_.notes.size();
}

std::vector<float> Synthesizer::TakeMix() {
    // Fades before scaling, so the peak is measured on what remains; the other order could fade
    // out the loudest sample.
    if (!score_.loop) FadeOutTail(mix_, score_.sampleRate);
    ScaleToPeak(mix_, score_.peak);
    return std::move(mix_);
}

std::vector<float> Synthesizer::Render(const SynthScore& score) {
    Synthesizer synthesizer(score);
    while (synthesizer.RenderNotes(score.notes.size())) {
    }
    return synthesizer.TakeMix();
}

}  // namespace Engine
