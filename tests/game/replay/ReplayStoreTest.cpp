/*
 * Checks how the best replay of each course is kept on disk, with a temporary folder as the data
 * path. Runs go in through KeepIfBest, which compares them with the file already kept, or through
 * Write, which lets a test plant an unfit file that reading must then refuse. The course decides
 * the file's name, but the course stored inside has to agree as well. Outcomes show in return
 * values, the problem text and the captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/LogCapture.h"
#include "engine/system/Application.h"
#include "game/replay/ReplayCodec.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/SimulationVersion.h"
#include "tests/support/TempFolder.h"

namespace Halvex::Spiralrun {
namespace {

Replay RunOf(const Course& course, float distance) {
    Replay run;
    run.simulationVersion = SimulationVersion::Current();
    run.course = course;
    run.steer.assign(50, 3);
    // 50 steps at one sample every 10 make 6 samples, i from 0 to 5, so dividing by 5 lets the
    // last sample end at the run's full distance.
    for (std::size_t i = 0; i <= run.Steps() / Replay::trackInterval; ++i)
        run.track.push_back({distance * static_cast<float>(i) / 5, 90, true});
    run.distance = distance;
    run.stateHash = static_cast<std::uint64_t>(distance * 10);
    return run;
}

class ReplayStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Application::persistentDataPath(data.path()); }
    void TearDown() override { Engine::Application::persistentDataPath({}); }
    // -1 stands for nothing kept and for a refused file alike; no run here has a negative
    // distance.
    static float KeptDistance(const Course& course) {
        const std::optional<Replay> kept = ReplayStore::Load(course);
        return kept ? kept->distance : -1;
    }
    Testing::TempFolder data{"replays"};
    Course daily = Course::Daily("2026-12-25", 1.0f);
};

TEST_F(ReplayStoreTest, OnlyALongerRunReplacesTheKeptBest) {
    EXPECT_TRUE(ReplayStore::KeepIfBest(RunOf(daily, 500)));
    EXPECT_FALSE(ReplayStore::KeepIfBest(RunOf(daily, 300))) << "a worse run";
    EXPECT_FALSE(ReplayStore::KeepIfBest(RunOf(daily, 500))) << "an equal run";
    EXPECT_EQ(KeptDistance(daily), 500);
    EXPECT_TRUE(ReplayStore::KeepIfBest(RunOf(daily, 800)));
    EXPECT_EQ(KeptDistance(daily), 800);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ReplayStore::Folder()), {}), 1)
        << "no half-written file is left beside the kept one";
}

TEST_F(ReplayStoreTest, EachCourseKeepsItsOwnAndFreeRunsKeepNone) {
    Course seeded;
    seeded.kind = Course::Kind::Seeded;
    seeded.seed = 5;
    seeded.difficulty = "hard";
    Course free;
    EXPECT_TRUE(ReplayStore::KeepIfBest(RunOf(daily, 100)));
    EXPECT_TRUE(ReplayStore::KeepIfBest(RunOf(seeded, 50)));
    // The free run is the longest of the three, so its refusal comes from the kind of course and
    // not from the distance.
    EXPECT_FALSE(ReplayStore::KeepIfBest(RunOf(free, 999)));
    EXPECT_EQ(KeptDistance(daily), 100);
    EXPECT_EQ(KeptDistance(seeded), 50);
    EXPECT_EQ(ReplayStore::PathOf(seeded).filename(), "seed-5-hard.replay");
    EXPECT_EQ(KeptDistance(Course::Daily("2026-12-26", 1.0f)), -1) << "another day has nothing yet";
}

// A kept file that cannot be read is refused with one line naming it, and set aside rather than
// lost when a new best comes.
TEST_F(ReplayStoreTest, ABrokenKeptFileIsRefusedInOneLineAndSetAsideNotLost) {
    ASSERT_TRUE(ReplayStore::KeepIfBest(RunOf(daily, 500)));
    const std::filesystem::path path = ReplayStore::PathOf(daily);
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 5);
    Engine::LogCapture log;
    EXPECT_EQ(KeptDistance(daily), -1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, path.string() + ": truncated"), 1);
    // 10 is far short of the 500 kept before, but a file that cannot be read sets no distance to
    // beat.
    EXPECT_TRUE(ReplayStore::KeepIfBest(RunOf(daily, 10)));
    EXPECT_EQ(KeptDistance(daily), 10);
    EXPECT_TRUE(std::filesystem::exists(path.string() + ".refused"));
}

TEST_F(ReplayStoreTest, AFileUnderAnotherCoursesNameIsRefused) {
    std::string problem;
    // Write stores a run under the path it is given without matching it to a course, so the
    // mismatch is left for Load to find.
    ASSERT_TRUE(
        ReplayStore::Write(ReplayStore::PathOf(daily), RunOf(Course::Daily("2026-01-01", 1), 70), problem));
    Engine::LogCapture log;
    EXPECT_EQ(KeptDistance(daily), -1);
    EXPECT_TRUE(log.Contains("holds another course"));
}

// A cosmetic build reads the file; a change to the simulation cannot play it and says which.
TEST_F(ReplayStoreTest, AFileOfAnotherSimulationIsRefusedNamingBoth) {
    Replay other = RunOf(daily, 70);
    other.simulationVersion = "0.0000000000000001";
    std::string problem;
    ASSERT_TRUE(ReplayStore::Write(ReplayStore::PathOf(daily), other, problem)) << problem;
    // Write accepted the foreign version; Read is where it is compared with the running one.
    EXPECT_FALSE(ReplayStore::Read(ReplayStore::PathOf(daily), problem));
    EXPECT_EQ(problem, "recorded by simulation 0.0000000000000001, this is simulation " +
                           SimulationVersion::Current());
    ASSERT_TRUE(ReplayStore::Write(ReplayStore::PathOf(daily), RunOf(daily, 70), problem)) << problem;
    EXPECT_TRUE(ReplayStore::Read(ReplayStore::PathOf(daily), problem)) << problem;
}

TEST_F(ReplayStoreTest, AnUnwritableFolderFailsWithAReasonAndKeepsNothingHalfWay) {
    // A plain file takes the folder's name, so the folder cannot be created, even by a user whom
    // permission bits would not stop. The unnamed stream closes at the end of the statement,
    // leaving the file in place.
    std::ofstream(data / "replays") << "a file where the folder should be";
    std::string problem;
    EXPECT_FALSE(ReplayStore::Write(ReplayStore::PathOf(daily), RunOf(daily, 10), problem));
    EXPECT_NE(problem.find("cannot write"), std::string::npos) << problem;
    Engine::LogCapture log;
    // KeepIfBest hands back no reason, so the failure has to show as a single error line in the
    // log.
    EXPECT_FALSE(ReplayStore::KeepIfBest(RunOf(daily, 10)));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "replay:"), 1);
}

}  // namespace
}  // namespace Halvex::Spiralrun
