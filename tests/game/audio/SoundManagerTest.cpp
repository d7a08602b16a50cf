/*
 * Drives the sound manager on a headless audio device, stepping frames by hand so that playback
 * positions and fades can be compared with computed times. The fixture builds an audio module, a
 * scene harness and one manager with short constant clips, then runs a frame before the test body.
 * Tests call the static SoundManager functions, which act on the manager held in soundMan, and
 * read the outcome from its two sources, the device gains or the harness log. Two tests build
 * their own module and harness, because they need stored settings or a scene file in place first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/audio/SoundManager.h"
#include "game/settings/PlayerSettings.h"
#include "tests/game/ui/TempStore.h"
#include "tests/support/SceneHarness.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;
using Engine::LogLevel;
using Halvex::SoundManager;

std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
    // The low rate keeps clips small: 0.04 seconds is 160 samples and 4 seconds is 16000.
    constexpr int rate = 4000;
    return std::make_shared<AudioClip>(name, 1, rate,
                                       std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.1f));
}

// The manager on its object with the game's clip names, on the headless device.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        owner = harness.Create("GameManager");
        manager = owner->AddComponent<SoundManager>();
        // The tests compute with these lengths, for example 0.04 seconds for ButtonPress and 4
        // seconds for IntroLoop, so changing one here changes expected times below.
        manager->sounds = {Clip("ButtonPress", 0.04), Clip("Pause", 0.3), Clip("Explosion", 0.8)};
        manager->music = {Clip("IntroLoop", 4.0), Clip("GameLoop", 3.0), Clip("JingleBells", 5.0)};
        harness.Step();
    }
    // The time scale is global and one test sets it to 0. Restoring it in the destructor works
    // even when an assertion ends the test early.
    ~SoundManagerTest() override { Engine::Time::timeScale(1); }

    // Valid only while the manager has its sources; a manager that was refused has none to
    // dereference.
    AudioSource& Sfx() { return *manager->sfxAudio; }
    AudioSource& Music() { return *manager->musicAudio; }

    // Members are built in order and destroyed in reverse, so the audio module exists before the
    // harness and outlives the objects in it.
    Engine::AudioModule module{Engine::AudioModule::Output::Headless};
    Testing::SceneHarness harness;
    Engine::GameObject* owner = nullptr;
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, CreatesAnEffectSourceAndALoopingMusicSourceThatStaySilent) {
    EXPECT_EQ(SoundManager::soundMan.Get(), manager);
    const std::vector<AudioSource*> sources = owner->GetComponents<AudioSource>();
    // The assertion has to stop the test here, because the next lines index both entries.
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0], manager->sfxAudio.Get());
    EXPECT_EQ(sources[1], manager->musicAudio.Get());
    EXPECT_FALSE(Sfx().loop());
    EXPECT_TRUE(Music().loop());
    EXPECT_FALSE(Sfx().isPlaying());
    EXPECT_FALSE(Music().isPlaying());
}

TEST_F(SoundManagerTest, AnEffectStillPlayingIsNotRestarted) {
    SoundManager::PlaySfx("ButtonPress");
    // Half of the 0.04 second clip has played. A restart would put the position back to 0, so
    // reading 0.02 afterwards proves that the second request did nothing.
    harness.Step(1, 0.02);
    SoundManager::PlaySfx("ButtonPress");
    EXPECT_TRUE(Sfx().isPlaying());
    EXPECT_NEAR(Sfx().time(), 0.02f, 1e-4f) << "the second request found it playing";

    // The total is now 0.05 seconds, past the clip's end at 0.04.
    harness.Step(1, 0.03);
    EXPECT_FALSE(Sfx().isPlaying());
    SoundManager::PlaySfx("ButtonPress");
    EXPECT_TRUE(Sfx().isPlaying()) << "once it has ended it plays again";
    EXPECT_FLOAT_EQ(Sfx().time(), 0.0f);
}

TEST_F(SoundManagerTest, ANewEffectCutsOffThePlayingOne) {
    SoundManager::PlaySfx("ButtonPress");
    harness.Step(1, 0.01);
    SoundManager::PlaySfx("Pause");
    EXPECT_EQ(Sfx().clip()->name, "Pause");
    EXPECT_FLOAT_EQ(Sfx().time(), 0.0f);

    // A clip can also be handed over directly, without being in the manager's list.
    auto direct = Clip("Direct", 0.5);
    SoundManager::PlaySfx(direct);
    EXPECT_EQ(Sfx().clip(), direct);
    EXPECT_TRUE(Sfx().isPlaying());
}

TEST_F(SoundManagerTest, PlayMusicOfThePlayingTrackRewindsItWithoutStopping) {
    SoundManager::PlayMusic("GameLoop");
    harness.StepSeconds(1.0, 0.05);
    // Lowered so that the check below can tell that PlayMusic sets the volume back to 1.
    Music().volume(0.3f);
    SoundManager::PlayMusic("GameLoop");
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().clip()->name, "GameLoop");
    EXPECT_FLOAT_EQ(Music().time(), 0.0f);
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f);

    harness.StepSeconds(0.5, 0.05);
    SoundManager::PlayMusic("IntroLoop");
    EXPECT_EQ(Music().clip()->name, "IntroLoop");
    EXPECT_FLOAT_EQ(Music().time(), 0.0f);
    // 4.5 seconds into a 4 second loop is one full pass and 0.5 seconds of the next.
    harness.StepSeconds(4.5, 0.05);
    EXPECT_TRUE(Music().isPlaying()) << "music loops";
    EXPECT_NEAR(Music().time(), 0.5f, 1e-3f);
}

TEST_F(SoundManagerTest, PauseMusicFadesLinearlyInRealTimeThenPauses) {
    SoundManager::PlayMusic("IntroLoop");
    harness.StepSeconds(1.0, 0.1);
    // A fade driven by scaled time would stand still at scale 0, so the falling volume shows that
    // it follows real time.
    Engine::Time::timeScale(0);
    SoundManager::PauseMusic(0.5f);
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f) << "the first step runs at once";
    // Each 0.1 second frame is a fifth of the 0.5 second fade and takes 0.2 off the volume.
    for (float expected : {0.8f, 0.6f, 0.4f, 0.2f}) {
        harness.Step(1, 0.1);
        EXPECT_NEAR(Music().volume(), expected, 1e-4f);
        EXPECT_TRUE(Music().isPlaying());
    }
    // The fifth frame completes the fade. The music kept playing meanwhile, so it pauses at 1.0 +
    // 0.5 = 1.5 seconds.
    harness.Step(1, 0.1);
    EXPECT_FALSE(Music().isPlaying());
    const float pausedAt = Music().time();
    EXPECT_NEAR(pausedAt, 1.5f, 1e-3f);
    harness.StepSeconds(1.0, 0.1);
    EXPECT_FLOAT_EQ(Music().time(), pausedAt);

    SoundManager::UnpauseMusic();
    EXPECT_TRUE(Music().isPlaying());
    // The fade had brought the volume down, so resuming has to restore it as well as the playback.
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f);
    EXPECT_FLOAT_EQ(Music().time(), pausedAt) << "resumes where it was paused";
}

TEST_F(SoundManagerTest, PauseMusicWithoutAFadePausesAtOnce) {
    SoundManager::PlayMusic("GameLoop");
    harness.StepSeconds(0.5, 0.05);
    // Zero and negative lengths both mean no fade: the volume stays at 1. Unpausing at the end of
    // each round lets the next one start from playing music.
    for (float fade : {0.0f, -1.0f}) {
        SoundManager::PauseMusic(fade);
        EXPECT_FALSE(Music().isPlaying());
        EXPECT_FLOAT_EQ(Music().volume(), 1.0f);
        SoundManager::UnpauseMusic();
        EXPECT_TRUE(Music().isPlaying());
    }
}

TEST_F(SoundManagerTest, EnableSoundMutesAndUnmutesBothSources) {
    SoundManager::PlayMusic("IntroLoop");
    manager->EnableSound(false);
    EXPECT_TRUE(Sfx().mute());
    EXPECT_TRUE(Music().mute());
    EXPECT_TRUE(Music().isPlaying()) << "muted, not stopped";
    manager->EnableSound(true);
    EXPECT_FALSE(Sfx().mute());
    EXPECT_FALSE(Music().mute());
}

TEST_F(SoundManagerTest, MusicAndEffectsVolumesScaleTheirOwnSourceOnly) {
    SoundManager::PlaySfx("Explosion");    // channel 0
    SoundManager::PlayMusic("IntroLoop");  // channel 1
    // Reads the gain that reaches the device, where the group setting, the source's own volume and
    // the mute come together.
    const auto gain = [this](int channel) { return module.Device().Gain(channel); };
    EXPECT_FLOAT_EQ(gain(0), 1.0f);
    EXPECT_FLOAT_EQ(gain(1), 1.0f);
    SoundManager::MusicVolume(0.3f);
    EXPECT_FLOAT_EQ(gain(0), 1.0f);
    EXPECT_FLOAT_EQ(gain(1), 0.3f);
    SoundManager::EffectsVolume(0.6f);
    EXPECT_FLOAT_EQ(gain(0), 0.6f);
    EXPECT_FLOAT_EQ(gain(1), 0.3f);

    // The fade and the mute work on top of the setting.
    SoundManager::PauseMusic(0.5f);
    harness.Step(1, 0.25);
    // Half of the fade has passed, so the source is at 0.5, and 0.5 times the music setting of 0.3
    // is 0.15.
    EXPECT_NEAR(gain(1), 0.15f, 1e-4f);
    SoundManager::UnpauseMusic();
    // 0.25 + 0.3 seconds is past the end of the 0.5 second fade. The volume staying at 1 shows
    // that unpausing cancelled the fade and did not merely interrupt it.
    harness.Step(1, 0.3);
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f);
    manager->EnableSound(false);
    EXPECT_FLOAT_EQ(gain(0), 0.0f);
    EXPECT_FLOAT_EQ(gain(1), 0.0f);
}

TEST(SoundManagerVolumeTest, TheStoredVolumesApplyWhenTheManagerIsCreated) {
    Testing::TempStore store;
    Engine::AudioModule module{Engine::AudioModule::Output::Headless};
    Testing::SceneHarness harness;
    // The settings have to be stored before the manager is added. No frame is stepped afterwards,
    // so they must take effect during AddComponent, with 40 percent becoming 0.4.
    Halvex::Spiralrun::PlayerSettings::MusicVolumePercent(40);
    Halvex::Spiralrun::PlayerSettings::EffectsVolumePercent(70);
    harness.Create("Sound")->AddComponent<SoundManager>();
    EXPECT_FLOAT_EQ(Engine::AudioMixer::GroupVolume(SoundManager::musicGroup), 0.4f);
    EXPECT_FLOAT_EQ(Engine::AudioMixer::GroupVolume(SoundManager::effectsGroup), 0.7f);
}

TEST_F(SoundManagerTest, AdSoundPauseRestoresTheSoundSetting) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        manager->EnableSound(soundOn);
        manager->PauseAdSound();
        EXPECT_TRUE(Sfx().mute());
        EXPECT_TRUE(Music().mute());
        // muteStatus holds the mute state from before the ad, which is what ResumeAdSound puts
        // back. With sound off it is true, so both sources stay muted after the ad.
        EXPECT_EQ(manager->muteStatus, !soundOn);
        manager->ResumeAdSound();
        EXPECT_EQ(Sfx().mute(), !soundOn);
        EXPECT_EQ(Music().mute(), !soundOn);
    }
}

TEST_F(SoundManagerTest, UnknownNamesWarnAndKeepTheClip) {
    SoundManager::PlaySfx("Explosion");
    // Names are matched with their case, so this finds nothing and the Explosion already playing
    // goes on.
    SoundManager::PlaySfx("explosion");
    SoundManager::PlayMusic("Nope");
    EXPECT_EQ(harness.log().Count(LogLevel::Warning, "No sound clip found with name explosion"), 1);
    EXPECT_EQ(harness.log().Count(LogLevel::Warning, "No sound clip found with name Nope"), 1);
    EXPECT_EQ(Sfx().clip()->name, "Explosion");
    EXPECT_TRUE(Sfx().isPlaying());
    EXPECT_EQ(Music().clip(), nullptr);
}

TEST_F(SoundManagerTest, TheFirstClipOfANameWins) {
    auto first = Clip("Pause", 0.2);
    // The search has to step over an empty entry. The two Pause clips share name and length, so
    // only comparing pointers tells which one was chosen.
    manager->sounds = {nullptr, first, Clip("Pause", 0.2)};
    SoundManager::PlaySfx("Pause");
    EXPECT_EQ(Sfx().clip(), first);
}

TEST_F(SoundManagerTest, ASecondManagerIsRefusedAndTheFirstKeepsServing) {
    Engine::GameObject* other = harness.Create("Intruder");
    auto* second = other->AddComponent<SoundManager>();
    // Refusal happens within AddComponent: the newcomer logs an error, creates no sources and
    // leaves soundMan alone.
    EXPECT_EQ(harness.log().Count(LogLevel::Error, "More than one SoundManager found in the scene"), 1);
    EXPECT_EQ(SoundManager::soundMan.Get(), manager);
    EXPECT_TRUE(other->GetComponents<AudioSource>().empty());
    EXPECT_FALSE(second->sfxAudio);

    SoundManager::PlaySfx("Pause");
    EXPECT_EQ(Sfx().clip()->name, "Pause");
}

TEST_F(SoundManagerTest, AfterTheManagerIsGoneANewOneTakesOver) {
    Engine::Object::Destroy(owner);
    // The frame lets the destruction finish before the calls below. From here on owner and manager
    // must not be used.
    harness.Step();
    SoundManager::PlaySfx("ButtonPress");
    SoundManager::PlayMusic("IntroLoop");
    EXPECT_EQ(
        harness.log().Count(LogLevel::Warning, "Attempt to play a sound with no SoundManager in the scene"),
        2);

    auto* next = harness.Create("Next")->AddComponent<SoundManager>();
    // No error means that the new manager was not counted as a second one.
    EXPECT_EQ(harness.log().Count(LogLevel::Error), 0);
    EXPECT_EQ(SoundManager::soundMan.Get(), next);
    EXPECT_TRUE(next->musicAudio);
}

TEST(SoundManagerSceneTest, ClipListsComeFromTheSceneFile) {
    Engine::AudioModule module(Engine::AudioModule::Output::Headless);
    Testing::SceneHarness harness;
    harness.LoadScene(R"({"objects": [{"name": "GameManager", "components": [{"type": "Halvex.SoundManager",
        "fields": {"sounds": ["audio/ButtonPress.json", "audio/Pause.json"], "music": ["audio/IntroLoop.json"]}}]}]})");
    harness.Step();
    SoundManager::PlayMusic("IntroLoop");
    SoundManager::PlaySfx("Pause");
    const SoundManager& manager = *SoundManager::soundMan;
    EXPECT_EQ(manager.musicAudio->clip()->name, "IntroLoop");
    // The score renders in the background: the music starts once its clip is whole, here at once.
    EXPECT_TRUE(manager.musicAudio->isPlaying() || manager.musicAudio->isWaitingForClip());
    // This has to stand between the two playback checks: the one before also accepts a source
    // still waiting for its clip, the one after does not.
    EXPECT_FALSE(manager.musicAudio->clip()->Samples().empty());
    EXPECT_TRUE(manager.musicAudio->isPlaying());
    EXPECT_EQ(manager.sfxAudio->clip()->name, "Pause");
    EXPECT_EQ(harness.log().Count(LogLevel::Warning), 0);
}

}  // namespace
