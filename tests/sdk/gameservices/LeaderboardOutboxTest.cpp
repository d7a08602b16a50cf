#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "sdk/gameservices/LeaderboardOutbox.h"
#include "tests/sdk/PlatformTestFolder.h"

namespace Platform {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

constexpr std::int64_t march10 = 1710028800000LL;

std::size_t QueuedRuns(const std::filesystem::path& folder) {
    std::size_t count = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        count += entry->path().extension() == Engine::DurableQueue::itemExtension ? 1 : 0;
    return count;
}

class LeaderboardOutboxTest : public ::testing::Test {
protected:
    std::shared_ptr<LeaderboardOutbox> MakeOutbox() {
        return std::make_shared<LeaderboardOutbox>(file, queue);
    }
    std::vector<std::int64_t> Best() { return Scores(LocalLeaderboard(file).Summary(march10).best); }
    static std::vector<std::int64_t> Scores(const std::vector<LeaderboardScore>& runs) {
        std::vector<std::int64_t> scores;
        for (const auto& run : runs) scores.push_back(run.score);
        return scores;
    }
    // Another program's write lock on the leaderboard, held until released.
    void Lock() {
        ASSERT_EQ(sqlite3_open(file.c_str(), &otherProgram), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(otherProgram, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void Unlock() {
        sqlite3_exec(otherProgram, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(otherProgram);
        otherProgram = nullptr;
    }
    void TearDown() override {
        if (otherProgram != nullptr) Unlock();
    }

    Testing::PlatformTestFolder folder;
    std::filesystem::path file = folder / LocalLeaderboard::fileName;
    std::filesystem::path queue = folder / LeaderboardOutbox::folderName;
    sqlite3* otherProgram = nullptr;
};

// A locked leaderboard: every run is acknowledged (it is on disk in the queue), one line says so, and
// the runs go in once the lock goes, also after a restart.
TEST_F(LeaderboardOutboxTest, RunsMeetingALockedLeaderboardWaitAndGoInOnceItIsFree) {
    ASSERT_TRUE(Best().empty());  // the file exists, as after a first run
    Lock();
    LogCapture log;
    std::vector<std::string> answers;
    {
        const auto outbox = MakeOutbox();
        for (int run = 0; run < 3; ++run) {
            outbox->Submit({100 + run, "hard", march10 + run, std::string(32, static_cast<char>('a' + run))},
                           [&](const std::string& error) { answers.push_back(error); });
        }
        outbox->Complete();
    }
    Engine::MainThread::Drain();
    EXPECT_EQ(answers, (std::vector<std::string>(3, ""))) << "each run acknowledged";
    EXPECT_EQ(QueuedRuns(queue), 3U);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one line for the lock, not one per run";
    EXPECT_EQ(log.Count(LogLevel::Error, "database is locked"), 1);
    Unlock();
    EXPECT_TRUE(Best().empty());

    const auto restarted = MakeOutbox();
    restarted->Deliver();
    restarted->Complete();
    EXPECT_EQ(Best(), (std::vector<std::int64_t>{102, 101, 100}));
    EXPECT_EQ(QueuedRuns(queue), 0U);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// A queue folder that cannot be written: the run goes straight to the leaderboard, and is only
// refused (answered with the error) when neither can take it.
TEST_F(LeaderboardOutboxTest, ARunThatCannotBeQueuedGoesStraightInOrIsRefused) {
    Testing::PlatformTestFolder::Write(queue, "a file where the queue's folder goes");
    LogCapture log;
    std::vector<std::string> answers;
    const auto outbox = MakeOutbox();
    outbox->Submit({50, "easy", march10, std::string(32, 'e')},
                   [&](const std::string& e) { answers.push_back(e); });
    outbox->Complete();
    Engine::MainThread::Drain();
    EXPECT_EQ(answers, std::vector<std::string>{""});
    EXPECT_EQ(Best(), std::vector<std::int64_t>{50});
    Lock();
    outbox->Submit({60, "easy", march10 + 1, std::string(32, 'f')},
                   [&](const std::string& e) { answers.push_back(e); });
    outbox->Complete();
    Engine::MainThread::Drain();
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_NE(answers[1], "") << "neither on disk: not acknowledged";
    EXPECT_EQ(log.Count(LogLevel::Error, "a run could not be kept"), 1);
}

// What is in the queue folder comes from the disk: an item that is no run, or a FIFO, is set aside
// with one line and the runs around it still go in.
TEST_F(LeaderboardOutboxTest, AnItemThatIsNoRunIsSetAsideAndTheOthersGoIn) {
    std::filesystem::create_directories(queue);
    Testing::PlatformTestFolder::Write(queue / "0-garbage.item",
                                       "leaderboard-run 1\nnot a number\n0\n\nhard");
    ASSERT_EQ(mkfifo((queue / "1-fifo.item").c_str(), 0600), 0);
    Testing::PlatformTestFolder::Write(queue / "2-good.item",
                                       LeaderboardOutbox::Encode({70, "medium", march10, ""}));
    LogCapture log;
    const auto outbox = MakeOutbox();
    outbox->Deliver();
    outbox->Complete();
    EXPECT_EQ(Best(), std::vector<std::int64_t>{70});
    EXPECT_EQ(log.Count(LogLevel::Warning, "moved it aside"), 2);
    EXPECT_EQ(QueuedRuns(queue), 0U);
}

TEST(LeaderboardOutboxCodecTest, ARunReadsBackAndDamageIsRefused) {
    const LeaderboardScore run{1234, "daily", march10, "0123456789abcdef0123456789abcdef"};
    const std::optional<LeaderboardScore> back = LeaderboardOutbox::Decode(LeaderboardOutbox::Encode(run));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->score, 1234);
    EXPECT_EQ(back->context, "daily");
    EXPECT_EQ(back->startedMs, march10);
    EXPECT_EQ(back->runId, run.runId);
    for (const char* bad : {"", "leaderboard-run 2\n1\n2\n\nhard", "leaderboard-run 1\n1\n2\nXYZ\nhard",
                            "leaderboard-run 1\n1\n2\n\nhard\x1b[2J", "leaderboard-run 1\n1x\n2\n\nhard"}) {
        EXPECT_FALSE(LeaderboardOutbox::Decode(bad)) << bad;
    }
}

}  // namespace
}  // namespace Platform
