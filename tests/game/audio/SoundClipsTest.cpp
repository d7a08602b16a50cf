#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/AssetDatabase.h"

namespace {

using Engine::AudioClip;

struct ClipCase {
    const char* name;
    double seconds;
    bool loop;
    // The score's file when it is not named after the clip: the phone's tracks answer to the names
    // of the ones they replace.
    const char* file = nullptr;
};

// The game's sounds, rendered from their scores under assets/audio.
const ClipCase gameClips[] = {
    {"ButtonPress", 0.04, false},
    {"Pause", 0.7, false},
    {"Explosion", 0.8, false},
    {"IntroLoop", 32 * 0.6, true},
    {"GameLoop", 32 * 60.0 / 128, true},
    {"JingleBells", 64 * 0.5, true},
    {"IntroLoop", 16 * 60.0 / 90, true, "IntroLoopPhone"},
    {"GameLoop", 32 * 60.0 / 132, true, "GameLoopPhone"},
};

std::shared_ptr<AudioClip> Load(const char* file) {
    return Engine::AssetDatabase::Load<AudioClip>(std::string("audio/") + file + ".json");
}

std::shared_ptr<AudioClip> Load(const ClipCase& c) {
    return Load(c.file ? c.file : c.name);
}

// Sample-to-sample steps, sorted: a click is a step far above what the sound itself does.
std::vector<float> SortedSteps(const std::vector<float>& s) {
    std::vector<float> steps;
    // Starting at 1 gives every sample a predecessor; a clip of one sample or none yields no
    // steps.
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    return steps;
}

float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    // An empty clip divides zero by zero, and the resulting NaN fails the audibility check.
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

class SoundClipsTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SoundClipsTest, HasItsLengthAndStaysBelowFullScale) {
    const ClipCase& c = GetParam();
    auto clip = Load(c);
    EXPECT_EQ(clip->name, c.name);
    // A clip holds whole samples, so a length such as 32 * 60 / 132 seconds can be met only to
    // within one sample period.
    EXPECT_NEAR(clip->length(), c.seconds, 1.0 / clip->frequency());
    EXPECT_LT(clip->Peak(), 1.0f);
    EXPECT_GT(Rms(clip->Samples()), 0.02f) << "audible";
}

TEST_P(SoundClipsTest, EndsWhereItBegins) {
    const ClipCase& c = GetParam();
    auto clip = Load(c);
    const std::vector<float>& s = clip->Samples();
    if (c.loop) {
        const std::vector<float> steps = SortedSteps(s);
        // The 99th percentile: of 1000 sorted steps this takes index 990, leaving nine above it,
        // so a few sharp attacks do not loosen the limit for the seam.
        const float typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.back() - s.front()), typical) << "the loop seam clicks";
    } else {
        EXPECT_NEAR(s.front(), 0.0f, 0.05f);
        EXPECT_NEAR(s.back(), 0.0f, 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(GameClips, SoundClipsTest, ::testing::ValuesIn(gameClips), [](const auto& param) {
    // Test names must be unique within the suite. IntroLoop and GameLoop each occur twice as clip
    // names, so the file name is preferred where there is one.
    return std::string(param.param.file ? param.param.file : param.param.name);
});

// The mixer adds an effect to the music: their peaks together leave headroom below full scale, or a
// click over a loud bar of the music is cut flat.
TEST(SoundClipsMixTest, EffectsStandOutOverTheMusicAndTogetherStayBelowFullScale) {
    for (const char* effect : {"ButtonPress", "Pause", "Explosion"}) {
        for (const char* music :
             {"IntroLoop", "GameLoop", "JingleBells", "IntroLoopPhone", "GameLoopPhone"}) {
            EXPECT_GT(Load(effect)->Peak(), 1.5f * Load(music)->Peak()) << effect << " over " << music;
            EXPECT_LT(Load(effect)->Peak() + Load(music)->Peak(), 0.97f) << effect << " with " << music;
        }
    }
}

}  // namespace
