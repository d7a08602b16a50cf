#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/LogCapture.h"
#include "tests/support/SceneHarness.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;

std::shared_ptr<AudioClip> Tone(double seconds) {
    constexpr int rate = 22050;
    std::vector<float> pcm(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
    return std::make_shared<AudioClip>("Tone", 1, rate, std::move(pcm));
}

void Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The real mixer on SDL's dummy driver, which consumes sound in real time without a sound card.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    SdlAudioDeviceTest() { source = harness.Create("Speaker")->AddComponent<AudioSource>(); }
    Engine::SdlAudioDevice& Device() { return static_cast<Engine::SdlAudioDevice&>(module.Device()); }

    Engine::AudioModule module;
    Testing::SceneHarness harness;
    AudioSource* source = nullptr;
};

TEST_F(SdlAudioDeviceTest, PauseKeepsThePositionAndMuteKeepsPlaying) {
    ASSERT_FALSE(module.IsSilent()) << "the dummy driver should open";
    EXPECT_EQ(module.Device().Name(), "SDL2_mixer");
    source->clip(Tone(2.0));
    source->loop(true);
    source->volume(0.5f);
    source->Play();
    EXPECT_TRUE(Device().MixerPlaying(0));
    EXPECT_EQ(Device().MixerVolume(0), 64);
    Sleep(40);

    source->Pause();
    const float pausedAt = source->time();
    EXPECT_GT(pausedAt, 0.0f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(Device().MixerPlaying(0));
    Sleep(40);
    EXPECT_FLOAT_EQ(source->time(), pausedAt);

    source->UnPause();
    EXPECT_TRUE(Device().MixerPlaying(0));
    EXPECT_GE(source->time(), pausedAt);

    source->mute(true);
    harness.Step();
    EXPECT_EQ(Device().MixerVolume(0), 0);
    EXPECT_TRUE(Device().MixerPlaying(0));
    EXPECT_TRUE(source->isPlaying());
    source->mute(false);
    EXPECT_EQ(Device().MixerVolume(0), 64);

    source->outputGroup("Music");
    Engine::AudioMixer::SetGroupVolume("Music", 0.5f);
    EXPECT_EQ(Device().MixerVolume(0), 32) << "the group's volume reaches the mixer";
    Engine::AudioMixer::Reset();
    EXPECT_EQ(Device().MixerVolume(0), 64);
}

TEST_F(SdlAudioDeviceTest, AOneShotEndsAndSeeksPlayFromTheOffset) {
    ASSERT_FALSE(module.IsSilent());
    source->clip(Tone(0.05));
    source->Play();
    for (int i = 0; i < 100 && (source->isPlaying() || Device().MixerPlaying(0)); ++i) {
        Sleep(10);
        harness.Step();
    }
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(Device().MixerPlaying(0));
    EXPECT_FLOAT_EQ(source->time(), 0.0f);

    source->clip(Tone(2.0));
    source->loop(true);
    source->time(1.5f);
    source->Play();
    EXPECT_TRUE(Device().MixerPlaying(0));
    EXPECT_GE(source->time(), 1.5f);
}

// SDL's stream, the general conversion, for comparison.
std::vector<std::uint8_t> ThroughSdlStream(const AudioClip& clip, int channels) {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), clip.frequency(), AUDIO_S16SYS,
                           static_cast<Uint8>(channels), 44100);
    const auto& samples = clip.Samples();
    SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(float)));
    SDL_AudioStreamFlush(stream);
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    pcm.resize(
        static_cast<std::size_t>(SDL_AudioStreamGet(stream, pcm.data(), static_cast<int>(pcm.size()))));
    SDL_FreeAudioStream(stream);
    return pcm;
}

// The largest difference between two 16-bit sample runs, in steps.
int LargestStep(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i + 1 < std::min(a.size(), b.size()); i += 2) {
        const auto left = static_cast<std::int16_t>(a[i] | (a[i + 1] << 8));
        const auto right = static_cast<std::int16_t>(b[i] | (b[i + 1] << 8));
        largest = std::max(largest, std::abs(left - right));
    }
    return largest;
}

// A score rendered at the mixer's rate is converted in one pass as it starts playing: what SDL's
// stream makes to within one step (SDL itself rounds in its vector loop and truncates the last few
// samples), loud samples clipped alike; a clip at another rate still goes through SDL.
TEST(SdlAudioDeviceConversionTest, AClipAtTheMixersRateConvertsAsSdlDoes) {
    struct Case {
        int channels;
        int rate;
        int mixerChannels;
    };
    for (const Case c : {Case{1, 44100, 2}, Case{2, 44100, 2}, Case{1, 44100, 1}, Case{1, 22050, 2}}) {
        std::vector<float> pcm(static_cast<std::size_t>(1001 * c.channels));
        for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.9f * std::sin(0.031f * static_cast<float>(i));
        pcm[17] = 1.5f;  // clipped to full scale
        pcm[18] = 1.0f;
        const AudioClip clip("Probe", c.channels, c.rate, std::move(pcm));
        const auto converted = Engine::SdlAudioDevice::MixerPcm(clip, 44100, AUDIO_S16SYS, c.mixerChannels);
        const auto expected = ThroughSdlStream(clip, c.mixerChannels);
        EXPECT_EQ(converted.size(), expected.size()) << c.channels << " " << c.rate << " " << c.mixerChannels;
        if (c.rate == 44100) {
            EXPECT_LE(LargestStep(converted, expected), 1) << c.channels << " -> " << c.mixerChannels;
        }
    }
}

// At the program's end the device is left to the system instead of waiting for SDL's drain: it
// must fall silent at once, and the mixer it leaves open must still serve a later launch.
TEST(SdlAudioDeviceExitTest, ADeviceLeftOpenAtExitIsSilentAndTheMixerStillServes) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Testing::SceneHarness harness;
    auto* source = harness.Create("Speaker")->AddComponent<AudioSource>();
    source->clip(Tone(2.0));
    source->loop(true);
    {
        Engine::AudioModule leaving;
        ASSERT_FALSE(leaving.IsSilent());
        source->Play();
        auto& device = static_cast<Engine::SdlAudioDevice&>(leaving.Device());
        ASSERT_TRUE(device.MixerPlaying(0));
        device.LeaveOpenAtExit();
        EXPECT_FALSE(device.MixerPlaying(0)) << "nothing may sound while the program ends";
        source->Stop();
    }
    {
        Engine::AudioModule next;
        ASSERT_FALSE(next.IsSilent()) << "the mixer left open refused the next launch";
        source->Play();
        EXPECT_TRUE(static_cast<Engine::SdlAudioDevice&>(next.Device()).MixerPlaying(0));
        source->Stop();
    }
    // What the first device left open, closed here so the rest of the suite starts as before.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(AudioModuleTest, WithoutAnAudioDeviceTheGameRunsSilent) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Engine::LogCapture log;
    {
        Engine::AudioModule module;
        EXPECT_TRUE(module.IsSilent());
        EXPECT_EQ(module.Device().Name(), "headless");
    }
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "audio: "), 1);
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
