/*
 * Drives an AudioSource through play, pause, seek, loop, volume and clip changes on a headless
 * device, so that no sound card or waiting is needed. Harness steps move the clock; the tests then
 * read state and position from the source, and gain and clip from the device channel it took.
 * Group volumes, the time scale, the installed device and the asset database outlive a single
 * object, so tests that change them put them back. The later tests cover clips whose samples
 * arrive after Play, and sources set up from a scene file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/AssetDatabase.h"
#include "tests/support/SceneHarness.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;

std::shared_ptr<AudioClip> Tone(const char* name, double seconds) {
    constexpr int rate = 8000;
    std::vector<float> pcm(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.5f * std::sin(0.1f * static_cast<float>(i));
    return std::make_shared<AudioClip>(name, 1, rate, std::move(pcm));
}

// A source on the headless device, whose clock is the harness' real time.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        harness.runtime().AddModule(&module);
        source = harness.Create("Speaker")->AddComponent<AudioSource>();
        source->clip(clip);
    }
    // Takes the module out of the runtime before the members are destroyed, since the runtime
    // holds a plain pointer to it.
    ~AudioSourceTest() override { harness.runtime().RemoveModule(&module); }

    // Reads channel 0, which the fixture's source holds because it is the first to play on a fresh
    // device.
    [[nodiscard]] float Gain() { return module.Device().Gain(0); }

    // Declared before the harness and therefore destroyed after it, so the device still exists
    // while the scene's sources go away.
    Engine::AudioModule module{Engine::AudioModule::Output::Headless};
    Testing::SceneHarness harness;
    std::shared_ptr<AudioClip> clip = Tone("Tone", 1.0);
    // Points to a component that belongs to its scene object; the fixture must not delete it.
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, StartsSilentAndPlaysFromTheBeginning) {
    EXPECT_FALSE(source->playOnAwake());
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    harness.Step(15, 0.02);
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
}

TEST_F(AudioSourceTest, PauseAndUnPauseKeepThePosition) {
    source->Play();
    harness.Step(10, 0.025);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // A whole second passes, as long as the clip itself, and the position must still be the 10 *
    // 0.025 = 0.25 seconds reached before the pause.
    harness.Step(20, 0.05);
    EXPECT_NEAR(source->time(), 0.25f, 1e-4f);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
    harness.Step(10, 0.025);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
}

TEST_F(AudioSourceTest, UnPauseOfASourceThatIsNotPausedDoesNothing) {
    source->UnPause();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    harness.Step(10, 0.02);
    // On a source that is already playing this must neither restart it nor shift its clock, so the
    // position stays at 10 * 0.02 = 0.2.
    source->UnPause();
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
}

TEST_F(AudioSourceTest, PlaybackFollowsRealTimeWhileTheGameIsPaused) {
    Engine::Time::timeScale(0);
    source->Play();
    harness.Step(10, 0.03);
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
    // The time scale is shared by the whole process. The checks above are EXPECTs, which carry on
    // after a failure, so this line is reached even then.
    Engine::Time::timeScale(1);
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAndOneShotEnds) {
    struct Case {
        bool loop;
        double after;
        bool playing;
        float time;
    };
    // The clip lasts one second, so a loop after 3.5 seconds has wrapped three times and stands at
    // 0.5. A one-shot that has run out reports 0, not its length.
    const Case cases[] = {{true, 1.25, true, 0.25f},
                          {true, 3.5, true, 0.5f},
                          {false, 0.75, true, 0.75f},
                          {false, 1.25, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " after " << c.after);
        source->loop(c.loop);
        source->Play();
        harness.StepSeconds(c.after, 0.05);
        EXPECT_EQ(source->isPlaying(), c.playing);
        EXPECT_NEAR(source->time(), c.time, 1e-3f);
        source->Stop();
    }
}

TEST_F(AudioSourceTest, TurningLoopOnWhilePlayingKeepsThePosition) {
    source->Play();
    harness.Step(16, 0.05);
    source->loop(true);
    EXPECT_NEAR(source->time(), 0.8f, 1e-3f);
    // Another 0.4 seconds take the position from 0.8 to 1.2, which wraps to 0.2. Had the loop flag
    // been read only at Play, the source would have ended here.
    harness.Step(8, 0.05);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
    source->volume(0.6f);
    source->Play();
    EXPECT_FLOAT_EQ(Gain(), 0.6f);
    source->mute(true);
    harness.Step(10, 0.02);
    EXPECT_FLOAT_EQ(Gain(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    // The position has moved on by 10 * 0.02 seconds under mute, so muting changes the gain and
    // leaves the clock alone.
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    source->mute(false);
    EXPECT_FLOAT_EQ(Gain(), 0.6f);
}

TEST_F(AudioSourceTest, VolumeIsClampedToTheUnitRange) {
    source->Play();
    // Each pair holds the value asked for and the value kept. The getter and the device must
    // agree, so 1.5 reads back as 1.0 and also plays at 1.0.
    for (const auto& [asked, kept] : {std::pair{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}}) {
        source->volume(asked);
        EXPECT_FLOAT_EQ(source->volume(), kept);
        EXPECT_FLOAT_EQ(Gain(), kept);
    }
}

// A channel's gain is the source's volume times its group's volume, or 0 when muted. The changes
// below are made during playback and checked without a step or a new Play, so they must reach the
// device at once.
TEST_F(AudioSourceTest, AGroupVolumeScalesItsSourcesLiveAndLeavesTheOthers) {
    source->volume(0.5f);
    source->Play();  // channel 0, no group yet
    AudioSource* other = harness.Create("Other")->AddComponent<AudioSource>();
    other->clip(clip);
    other->outputGroup("Effects");
    other->volume(0.8f);
    other->Play();  // channel 1
    Engine::AudioMixer::SetGroupVolume("Music", 0.4f);
    EXPECT_FLOAT_EQ(Gain(), 0.5f) << "outside the group";
    // Joining a group applies the volume the group already has: 0.5 * 0.4 = 0.2.
    source->outputGroup("Music");
    EXPECT_FLOAT_EQ(Gain(), 0.2f);
    Engine::AudioMixer::SetGroupVolume("Music", 0.0f);
    EXPECT_FLOAT_EQ(Gain(), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "a silent group keeps playing";
    // Group volumes are clamped like source volumes: 2.0 is kept as 1.0, which brings the gain
    // back to the source's own 0.5.
    Engine::AudioMixer::SetGroupVolume("Music", 2.0f);
    EXPECT_FLOAT_EQ(Engine::AudioMixer::GroupVolume("Music"), 1.0f);
    EXPECT_FLOAT_EQ(Gain(), 0.5f);
    EXPECT_FLOAT_EQ(module.Device().Gain(1), 0.8f);
    Engine::AudioMixer::SetGroupVolume("Music", 0.5f);
    source->mute(true);
    EXPECT_FLOAT_EQ(Gain(), 0.0f) << "muting wins over the group";

    {
        // The group stood at 0.5 until now. Creating a module resets the shared group volumes, so
        // settings of one run don't carry into the next.
        Engine::AudioModule restarted{Engine::AudioModule::Output::Headless};
        EXPECT_FLOAT_EQ(Engine::AudioMixer::GroupVolume("Music"), 1.0f)
            << "a new module starts at full volume";
    }
    // The second module is gone by now; this makes the fixture's device the installed one again
    // for the teardown of its sources.
    Engine::AudioDevice::Install(&module.Device());
}

TEST_F(AudioSourceTest, StopRewindsAndPlayRestarts) {
    source->Play();
    harness.Step(10, 0.03);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    harness.Step(5, 0.03);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayWhilePlayingOrPausedStartsOver) {
    source->Play();
    harness.Step(10, 0.03);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    harness.Step(10, 0.03);
    source->Pause();
    // Play on a paused source starts over; resuming from the kept position is left to UnPause.
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, SettingTimeSeeksInEveryState) {
    source->time(0.4f);  // stopped: the next Play starts there
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_NEAR(source->time(), 0.4f, 1e-4f);

    source->time(0.1f);  // playing: seeks and keeps playing
    EXPECT_TRUE(source->isPlaying());
    // Five steps of 0.02 add 0.1 to the position just set, which shows that the clock runs on from
    // the seek and not from the earlier start.
    harness.Step(5, 0.02);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);

    source->Pause();  // paused: seeks and stays paused
    source->time(0.7f);
    harness.Step(5, 0.02);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.7f, 1e-4f);
    source->UnPause();
    harness.Step(5, 0.02);
    EXPECT_NEAR(source->time(), 0.8f, 1e-4f);
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOne) {
    source->Play();
    // Assigning a clip stops playback and does not start the new clip; that takes another Play.
    source->clip(Tone("Other", 0.5));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip()->name, "Other");
    source->clip(nullptr);
    // With no clip, Play does nothing and the source stays stopped.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TheDeviceNamesTheClipEachChannelLastPlayed) {
    EXPECT_EQ(module.Device().Clip(0), nullptr) << "nothing played yet";
    source->Play();
    EXPECT_EQ(module.Device().Clip(0), clip);
    const auto other = Tone("Other", 0.5);
    source->clip(other);
    source->Play();
    // The source keeps its channel when its clip changes, so the new clip shows up on channel 0
    // and channel 1 stays untouched.
    EXPECT_EQ(module.Device().Clip(0), other);
    EXPECT_EQ(module.Device().Clip(1), nullptr) << "a channel no source holds";
    // An index out of range gives null, as an unused channel does.
    EXPECT_EQ(module.Device().Clip(-1), nullptr);
}

TEST_F(AudioSourceTest, DisablingStopsAndDestroyingFreesTheChannel) {
    source->Play();
    source->enabled(false);
    EXPECT_FALSE(source->isPlaying());

    source->enabled(true);
    source->Play();
    Engine::Object::Destroy(source);
    // Destroy is followed by a step so that the removal is carried out before the next source asks
    // for a channel.
    harness.Step();
    AudioSource* next = harness.Create("Next")->AddComponent<AudioSource>();
    next->clip(clip);
    next->Play();
    EXPECT_TRUE(next->isPlaying());
    // The new source took the freed channel 0, so the next free one is 1. Had the destroyed source
    // kept its channel, this would be 2.
    EXPECT_EQ(module.Device().AcquireChannel(), 1)
        << "the destroyed source's channel went back to the device";
}

// A clip whose samples are still rendering: what the source was last asked for happens once they
// are all there, from the start of the clip, and nothing plays before.
struct WaitCase {
    const char* what;
    // Runs after Play and before the samples arrive, with the source and the pending clip.
    std::function<void(AudioSource&, const std::shared_ptr<AudioClip>&)> meanwhile;
    // The state expected right after the samples arrive. When both flags are false the request was
    // withdrawn, and the checks on the device are skipped.
    bool playing;
    bool paused;
};

const WaitCase waitCases[] = {
    {"play", [](AudioSource&, const auto&) {}, true, false},
    {"play twice", [](AudioSource& s, const auto&) { s.Play(); }, true, false},
    {"paused", [](AudioSource& s, const auto&) { s.Pause(); }, false, true},
    {"paused then unpaused",
     [](AudioSource& s, const auto&) {
         s.Pause();
         s.UnPause();
     },
     true, false},
    {"stopped", [](AudioSource& s, const auto&) { s.Stop(); }, false, false},
    {"another clip", [](AudioSource& s, const auto&) { s.clip(Tone("Other", 0.5)); }, false, false},
    {"disabled", [](AudioSource& s, const auto&) { s.enabled(false); }, false, false},
};

TEST_F(AudioSourceTest, AClipStillRenderingStartsWholeOnceItsSamplesArrive) {
    for (const WaitCase& c : waitCases) {
        SCOPED_TRACE(c.what);
        // The last argument is the number of frames, known ahead of the samples; Fill must later
        // bring as many.
        const auto pending = AudioClip::Pending("Later", 1, 8000, 8000);
        // A case may have left the source disabled, so it is enabled again before the next Play.
        source->enabled(true);
        source->clip(pending);
        source->Play();
        EXPECT_FALSE(source->isPlaying()) << "nothing to play yet";
        EXPECT_NE(module.Device().Clip(0), pending) << "the device never saw the pending clip";
        c.meanwhile(*source, pending);
        // Lets 0.1 seconds pass before the samples are there. That time must not count, hence the
        // position of 0 expected below.
        harness.Step(5, 0.02);
        std::vector<float> pcm(8000, 0.25f);
        pending->Fill(pcm);
        // Checked with no step after Fill, so filling the clip has to start the waiting source
        // itself.
        EXPECT_EQ(source->isPlaying(), c.playing);
        if (c.playing || c.paused) {
            EXPECT_EQ(module.Device().Clip(0), pending);
            EXPECT_FLOAT_EQ(source->time(), 0.0f) << "from its start, not where it would have been";
            EXPECT_EQ(module.Device().IsPaused(0), c.paused);
            EXPECT_EQ(module.Device().Clip(0)->Samples(), pcm) << "the whole clip";
        }
        // Drops this round's clip and any paused state, so the next case begins from a stopped
        // source.
        source->clip(clip);
        source->Stop();
    }
}

TEST_F(AudioSourceTest, ADestroyedSourceOwesAPendingClipNothing) {
    const auto pending = AudioClip::Pending("Later", 1, 8000, 800);
    source->clip(pending);
    source->Play();
    Engine::Object::Destroy(source);
    harness.Step();
    // The source that waited for this clip is gone. Filling it must neither reach the old object
    // nor start a channel, so channel 0 has still never played.
    pending->Fill(std::vector<float>(800, 0.1f));
    EXPECT_EQ(module.Device().Clip(0), nullptr);
}

// Scene files configure sources; playOnAwake starts the clip when the object comes alive.
TEST(AudioSourceSceneTest, FieldsLoadFromASceneFile) {
    Engine::AudioModule module(Engine::AudioModule::Output::Headless);
    Testing::SceneHarness harness;
    // Registers the clip under a path, so the scene's "clip" fields resolve without a file on
    // disk.
    Engine::AssetDatabase::Add("audio/test-tone.clip", Tone("Tone", 2.0));
    harness.LoadScene(R"({"objects": [
        {"name": "Jukebox", "components": [{"type": "AudioSource", "fields":
            {"clip": "audio/test-tone.clip", "loop": true, "volume": 0.5, "mute": true, "playOnAwake": true}}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "fields": {"clip": "audio/test-tone.clip"}}]}]})");
    harness.Step();

    auto* jukebox = harness.scene().Find("Jukebox")->GetComponent<AudioSource>();
    EXPECT_TRUE(jukebox->isPlaying());
    EXPECT_TRUE(jukebox->loop());
    EXPECT_FLOAT_EQ(jukebox->volume(), 0.5f);
    EXPECT_TRUE(jukebox->mute());
    EXPECT_EQ(jukebox->clip()->name, "Tone");
    // Its fields leave out playOnAwake, which is off by default.
    EXPECT_FALSE(harness.scene().Find("Quiet")->GetComponent<AudioSource>()->isPlaying());
    Engine::AssetDatabase::Clear();
}

}  // namespace
