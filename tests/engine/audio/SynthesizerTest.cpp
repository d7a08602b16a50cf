/*
 * Renders small scores to samples and measures the sound: its length, peak, pitch, brightness and
 * the way it ends. Render joins the parser and the synthesizer, so a test only writes JSON.
 * SineScore supplies a plain tone whose fields the tests then alter. Pitch is measured by counting
 * rises through zero, and brightness by comparing the steps between samples with their level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>

#include "engine/audio/SynthScore.h"
#include "engine/audio/Synthesizer.h"

namespace {

using Engine::Synthesizer;
using Engine::SynthScore;
using nlohmann::json;

std::vector<float> Render(const json& description) {
    return Synthesizer::Render(SynthScore::Parse(description, "audio/Test.json"));
}

// At 60 beats a minute and 8000 samples a second, one beat is one second and 8000 samples, which
// is how the sample positions in the tests are chosen. The release of 0.2 s is 1600 samples.
json SineScore(double beats, json notes, bool loop = false) {
    return {{"kind", "synth"},
            {"sampleRate", 8000},
            {"tempo", 60},
            {"beats", beats},
            {"loop", loop},
            {"peak", 0.5},
            {"voices", {{"tone", {{"wave", "sine"}, {"sustain", 1}, {"release", 0.2}}}}},
            {"tracks", {{{"voice", "tone"}, {"notes", notes}}}}};
}

// Counts negative swings too, and gives 0 for an empty vector.
float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

// Mean absolute step between neighbours relative to the level: high for bright sounds, low for dull ones.
double Brightness(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double steps = 0;
    double level = 0;
    // Starting one past the beginning keeps s[i - 1] inside the stretch. The stretch must hold
    // some sound, as silence would divide zero by zero.
    for (std::size_t i = from + 1; i < to; ++i) {
        steps += std::abs(s[i] - s[i - 1]);
        level += std::abs(s[i]);
    }
    return steps / level;
}

TEST(SynthesizerTest, LengthFollowsBeatsAndTempo) {
    json score = SineScore(3, {{0, "A4", 1}});
    score["tempo"] = 90;
    // Three beats at 90 a minute last 2 s, which is 16000 samples at 8000 a second.
    EXPECT_EQ(Render(score).size(), 16000u);
}

TEST(SynthesizerTest, ScalesToTheScoresPeak) {
    // Overlapping notes add up to a level that depends on their phases, so the peak can only come
    // out right if the finished mix is scaled.
    json score = SineScore(2, {{0, "A4", 1}, {0, "E5", 1}, {0.5, "C5", 1}});
    for (double peak : {0.3, 0.9}) {
        score["peak"] = peak;
        EXPECT_NEAR(Peak(Render(score)), peak, 1e-5);
    }
}

TEST(SynthesizerTest, PlaysThePitchItIsGiven) {
    const std::vector<float> s = Render(SineScore(2, {{0, "A4", 2}}));
    int upward = 0;
    // The stretch is 8000 samples or one second, so the number of rises through zero is the
    // frequency in hertz. It begins half a second in, well after the attack, and a cycle cut at
    // either end explains the tolerance.
    for (std::size_t i = 4000; i < 12000; ++i) upward += s[i - 1] < 0 && s[i] >= 0;
    EXPECT_NEAR(upward, 440, 2);
}

TEST(SynthesizerTest, EveryWaveformSoundsAndRendersTheSameEachTime) {
    for (const char* wave : {"sine", "square", "triangle", "saw", "noise"}) {
        SCOPED_TRACE(wave);
        json score = SineScore(1, {{0, "C4", 0.5}});
        score["voices"]["tone"]["wave"] = wave;
        const std::vector<float> first = Render(score);
        EXPECT_NEAR(Peak(first), 0.5f, 1e-5f);
        // Compared sample for sample, so the noise wave too must start from the same state in each
        // render.
        EXPECT_EQ(first, Render(score));
    }
}

TEST(SynthesizerTest, LoopingScoresCarryTailsAcrossTheSeam) {
    // A note in the last beat rings on past the end: a loop carries its release into the start.
    const json notes = {{1.9, "A4", 0.1}};
    const std::vector<float> looped = Render(SineScore(2, notes, true));
    const std::vector<float> once = Render(SineScore(2, notes, false));
    // The note ends exactly at beat 2, so its whole release lies past the end. In the loop it
    // wraps to the front, where the first 800 samples cover half of it, while the one-shot has
    // nothing there.
    EXPECT_GT(Peak({looped.begin(), looped.begin() + 800}), 0.05f);
    EXPECT_EQ(Peak({once.begin(), once.begin() + 800}), 0.0f);
    float largestStep = 0;
    for (std::size_t i = 1; i < looped.size(); ++i)
        largestStep = std::max(largestStep, std::abs(looped[i] - looped[i - 1]));
    // Playback jumps from the last sample to the first, so that jump may be no larger than the
    // steps found inside the clip.
    EXPECT_LE(std::abs(looped.back() - looped.front()), largestStep) << "no click at the seam";
    EXPECT_NEAR(once.back(), 0.0f, 1e-6f) << "a one-shot ends in silence";
}

TEST(SynthesizerTest, FallingLowPassDullsTheSound) {
    json score = SineScore(1, {{0, "C4", 1}});
    // Noise holds energy at high and low frequencies alike, so a closing filter shows clearly in
    // its brightness.
    score["voices"]["tone"] = {{"wave", "noise"}, {"sustain", 1}, {"lowpass", {8000, 150, 0.8}}};
    // A rate of 8000 can carry nothing above 4000 Hz, too little for a filter that opens at 8000
    // Hz.
    score["sampleRate"] = 44100;
    const std::vector<float> s = Render(score);
    EXPECT_GT(Brightness(s, 0, 2000), 4 * Brightness(s, 36000, 40000));
}

TEST(SynthesizerTest, PitchSweepStartsHighAndSettles) {
    json score = SineScore(1, {{0, "A2", 1}});
    score["voices"]["tone"]["pitchSweep"] = {36, 0.02};
    const std::vector<float> s = Render(score);
    auto crossings = [&s](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from; i < to; ++i) n += s[i - 1] < 0 && s[i] >= 0;
        return n;
    };
    // Both stretches are about 0.05 s long, so their counts compare directly. The first starts at
    // 1 because the count looks back one sample.
    EXPECT_GT(crossings(1, 400), 2 * crossings(4000, 4400));
    // A2 is 110 Hz, and 4000 samples are half a second, hence 55 rises.
    EXPECT_NEAR(crossings(4000, 8000), 55, 2) << "A2 for the rest of the note";
}

}  // namespace
