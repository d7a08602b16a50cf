/*
 * Follows a score from its JSON file to a finished clip: loading returns a clip at once, its
 * samples are rendered in the background, and the result is kept in a cache folder for the next
 * load. The fixture gives each test its own asset and cache folders and binds the main thread,
 * whose queue must be drained for finished work to arrive. Results are compared with a direct
 * render of the same score, made in one pass without the asset database.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthScore.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/LogCapture.h"
#include "engine/core/MainThread.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/system/Application.h"
#include "engine/system/BackgroundWork.h"
#include "tests/support/TempFolder.h"

namespace {

using Engine::AssetDatabase;
using Engine::AudioClip;
using nlohmann::json;

// A loop of a few hundred notes: enough for many slices, quick to synthesize.
json Score() {
    json notes = json::array();
    // Notes start a quarter beat apart, and the last ends at 74.75 + 0.2 = 74.95, inside the 75
    // beats. At 240 beats a minute that is 18.75 seconds of sound.
    for (int i = 0; i < 300; ++i) notes.push_back({i * 0.25, 48 + i % 24, 0.2});
    return {{"kind", "synth"},
            {"name", "Tune"},
            {"sampleRate", 8000},
            {"tempo", 240},
            {"beats", 75},
            {"loop", true},
            {"voices", {{"lead", {{"wave", "square"}, {"lowpass", {3000, 800, 0.2}}}}}},
            {"tracks", {{{"voice", "lead"}, {"notes", notes}}}}};
}

// The game's assets as far as this test needs them, with the render cache in a folder of its own.
class ScoreRenderJobTest : public ::testing::Test {
protected:
    ScoreRenderJobTest() {
        Engine::MainThread::BindToCurrentThread();
        std::filesystem::create_directories(assets / "audio");
        std::ofstream(assets / "audio" / "Tune.json") << Score().dump(2);
        AssetDatabase::SetRoot(assets.path());
        // Clips are remembered by path, and each test uses the same paths, so older ones are
        // dropped once the root has moved.
        AssetDatabase::Clear();
        Engine::Application::temporaryCachePath(cache.path());
    }
    ~ScoreRenderJobTest() override {
        // Comes first, so that no background job is still using the folders, the main thread's
        // queue or the asset database while they are reset.
        Engine::BackgroundWork::CompleteAll();
        Engine::MainThread::Clear();
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "assets");
        Engine::Application::temporaryCachePath({});
    }

    // Loads the score afresh and lets frames go by until its samples are in.
    std::shared_ptr<AudioClip> LoadAndWait() {
        AssetDatabase::Clear();
        auto clip = AssetDatabase::Load<AudioClip>("audio/Tune.json");
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!clip->IsReady() && std::chrono::steady_clock::now() < giveUp) {
            // Work handed over to the main thread runs here; without this call the loop could wait
            // out its time limit.
            Engine::MainThread::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return clip;
    }

    // The order of a directory listing is unspecified, so callers take an entry from it only where
    // a single file is expected.
    [[nodiscard]] std::vector<std::filesystem::path> CacheFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(cache.path()))
            files.push_back(entry.path());
        return files;
    }

    Testing::TempFolder assets{"assets"};
    Testing::TempFolder cache{"cache"};
    // The reference samples. The cache and the background work have no part in them.
    const std::vector<float> expected =
        Engine::Synthesizer::Render(Engine::SynthScore::Parse(Score(), "Tune"));
};

TEST_F(ScoreRenderJobTest, TheClipComesAtOnceAndItsSamplesFollowWholeFromTheBackground) {
    for (const auto mode :
         {Engine::BackgroundWork::Mode::WorkerThread, Engine::BackgroundWork::Mode::MainThreadSlices}) {
        Engine::BackgroundWork::mode(mode);
        // Removes the render kept by the previous mode; otherwise the second mode would read that
        // file and render nothing.
        std::filesystem::remove_all(cache.path() / "");
        AssetDatabase::Clear();
        const auto clip = AssetDatabase::Load<AudioClip>("audio/Tune.json");
        EXPECT_EQ(clip->name, "Tune");
        EXPECT_EQ(clip->FrameCount(), expected.size()) << "its length is known before its samples";
        // Loads the score a second time, since the clip above served to check what is known before
        // the samples arrive.
        const auto ready = LoadAndWait();
        ASSERT_TRUE(ready->IsReady());
        EXPECT_EQ(ready->Samples(), expected) << "slices render what one pass does";
    }
    // The mode is shared by the whole process, so later tests get the worker thread back.
    Engine::BackgroundWork::mode(Engine::BackgroundWork::Mode::WorkerThread);
}

TEST_F(ScoreRenderJobTest, AShortScoreLikeAnEffectIsReadyAsSoonAsItIsLoaded) {
    json blip = Score();
    blip["beats"] = 4;  // one second at 240 beats a minute, its notes the first ones of the tune
    json& notes = blip["tracks"][0]["notes"];
    // Keeps 16 notes, the last starting at beat 3.75 and ending at 3.95, so all fit into the 4
    // beats. The reference makes the change inside blip itself.
    notes.erase(notes.begin() + 16, notes.end());
    std::ofstream(assets / "audio" / "Blip.json") << blip.dump();
    const auto clip = AssetDatabase::Load<AudioClip>("audio/Blip.json");
    EXPECT_TRUE(clip->IsReady()) << "no press waits behind the music";
    EXPECT_EQ(clip->Samples(), Engine::Synthesizer::Render(Engine::SynthScore::Parse(blip, "Blip")));
}

TEST_F(ScoreRenderJobTest, ReadingTheSamplesOfAPendingClipCompletesItOnTheSpot) {
    const auto clip = AssetDatabase::Load<AudioClip>("audio/Tune.json");
    // Nothing drains the main thread here, so Samples has to finish the render before it returns.
    EXPECT_EQ(clip->Samples(), expected);
    EXPECT_TRUE(clip->IsReady());
}

TEST_F(ScoreRenderJobTest, TheRenderIsKeptAndTheNextLaunchPlaysItFromTheCache) {
    ASSERT_TRUE(LoadAndWait()->IsReady());
    const auto files = CacheFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".pcm");
    // Finding "Tune-" at position 0 means that the file name starts with it.
    EXPECT_EQ(files[0].filename().string().rfind("Tune-", 0), 0u);
    const auto written = std::filesystem::last_write_time(files[0]);
    // Starts after the first load, so it captures just the load that should read the cache.
    Engine::LogCapture log;
    EXPECT_EQ(LoadAndWait()->Samples(), expected);
    EXPECT_EQ(std::filesystem::last_write_time(files[0]), written) << "read, not rendered and written again";
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(ScoreRenderJobTest, ADamagedCacheIsNeverPlayedButWarnedAboutAndWrittenAgain) {
    ASSERT_TRUE(LoadAndWait()->IsReady());
    const std::filesystem::path file = CacheFiles().at(0);
    // The block closes the reading stream before the same file is opened for writing.
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The middle of so long a file lies among the samples, well past the header, so just the sound
    // itself is altered.
    bytes[bytes.size() / 2] ^= 0x40;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    Engine::LogCapture log;
    EXPECT_EQ(LoadAndWait()->Samples(), expected);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "rendered again"), 1);
    // Forgets the first warning, so the count below belongs to the last load alone.
    log.Clear();
    EXPECT_EQ(LoadAndWait()->Samples(), expected);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << "the file was written whole again";
}

TEST_F(ScoreRenderJobTest, ScoresOfAnotherTextDoNotShareARender) {
    ASSERT_TRUE(LoadAndWait()->IsReady());
    json louder = Score();
    // Changes both the score's text, and with it the cache key, and the sound. The path and name
    // stay the same, so the key alone keeps the two renders apart.
    louder["peak"] = 0.5;
    std::ofstream(assets / "audio" / "Tune.json", std::ios::trunc) << louder.dump();
    const auto clip = LoadAndWait();
    EXPECT_NE(clip->Samples(), expected);
    // The earlier render stays in the folder beside the new one.
    EXPECT_EQ(CacheFiles().size(), 2u);
}

}  // namespace
