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
