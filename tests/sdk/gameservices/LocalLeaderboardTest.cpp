/*
 * Exercises the local leaderboard against a real SQLite file in a temporary folder. Tests submit
 * runs through a board, or write the file directly with SQLite, then read the standings back as a
 * summary and compare scores, contexts and ids. Several reopen the file or open it twice, so the
 * answers must come from disk and not from one object's memory. Others start from an older table
 * layout, an unusable file or a folder that does not exist yet, and read the captured log for what
 * the board reported. The last one kills a writing child process again and again and looks for
 * every run it had acknowledged.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LogCapture.h"
#include "sdk/gameservices/LeaderboardQueries.h"
#include "sdk/gameservices/LocalLeaderboard.h"
#include "tests/sdk/PlatformTestFolder.h"

namespace Platform {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

constexpr std::int64_t dayMs = 24LL * 60 * 60 * 1000;
// 2024-03-10 00:00:00 UTC.
constexpr std::int64_t march10 = 1710028800000LL;

// Keeps the order of the list it is given, so a comparison checks ranking as well as content.
std::vector<std::int64_t> Scores(const std::vector<LeaderboardScore>& scores) {
    std::vector<std::int64_t> values;
    for (const auto& score : scores) values.push_back(score.score);
    return values;
}

// Joins context and score into one string, such as "hard 128", so that a single comparison shows
// both which context a row belongs to and its place in the order.
std::vector<std::string> Contexts(const std::vector<LeaderboardScore>& scores) {
    std::vector<std::string> values;
    for (const auto& score : scores) values.push_back(score.context + " " + std::to_string(score.score));
    return values;
}

// Finds files set aside by the ".damaged-" in their names. It looks only at the folder itself, not
// below it, and the folder must exist, because the iterator throws otherwise.
std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

// The runs the file holds, read through a connection of its own.
std::set<std::int64_t> StoredRuns(const std::filesystem::path& file) {
    std::set<std::int64_t> runs;
    sqlite3* connection = nullptr;
    // Opened read-only so that the check cannot create or change the file. A failed open or
    // prepare leaves the set empty, which the caller sees as lost runs and not as a pass.
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(connection, "SELECT started FROM runs", -1, &query, nullptr) == SQLITE_OK) {
            while (sqlite3_step(query) == SQLITE_ROW) runs.insert(sqlite3_column_int64(query, 0));
        }
        // Finalizing a null statement does nothing, so this also covers a prepare that failed.
        sqlite3_finalize(query);
    }
    // SQLite usually hands out a connection even when opening fails, so the close stands outside
    // the success branch.
    sqlite3_close(connection);
    return runs;
}

// Gives each test a folder of its own. `folder` has to be declared before `file`, whose
// initializer uses it.
class LocalLeaderboardTest : public ::testing::Test {
protected:
    Testing::PlatformTestFolder folder;
    std::filesystem::path file = folder / LocalLeaderboard::fileName;
};

TEST_F(LocalLeaderboardTest, StandingsComeFromEveryRunKept) {
    {
        // This board is closed at the end of the block, before the next one opens the file, so the
        // standings below can only come from what was stored.
        LocalLeaderboard board(file);
        // Forty runs over two days: scores 10..400, the course cycling, the last twelve today.
        const char* contexts[] = {"easy", "medium", "hard", "daily"};
        for (int i = 0; i < 40; ++i) {
            // Runs are an hour apart and run 28 starts exactly at midnight of march10. Runs 0..3
            // therefore fall two days back, 4..27 on the day before, and 28..39 on march10.
            const std::int64_t started = march10 - 28 * 3600000LL + i * 3600000LL;
            // Run 39 scores (9 + 1) * 10 + 39 = 139, the highest, while run 38 scores 128 and run
            // 29 scores 129. Start order and score order differ, so a list sorted by the wrong
            // column fails.
            ASSERT_EQ(board.Submit({(i % 10 + 1) * 10 + i, contexts[i % 4], started}), std::nullopt) << i;
        }
    }
    LocalLeaderboard board(file);
    // Seen on the first day, which holds the runs 4..27.
    const LeaderboardSummary summary = board.Summary(march10 - 10 * 3600000LL);
    EXPECT_EQ(Scores(summary.best),
              (std::vector<std::int64_t>{139, 129, 128, 119, 118, 117, 109, 108, 107, 106}))
        << "the ten best, best first, across both days";
    // One row per context, in alphabetical order of the context and not by score: "daily" is run
    // 39, "easy" run 28, "hard" run 38 and "medium" run 29.
    EXPECT_EQ(Contexts(summary.bestPerContext),
              (std::vector<std::string>{"daily 139", "easy 118", "hard 128", "medium 129"}));
    // The day is taken from the time passed to Summary. Among runs 4..27 the best "daily" is run
    // 19 with 100 + 19 = 119; the 139 of run 39 belongs to the next day and must not appear.
    EXPECT_EQ(Contexts(summary.bestToday),
              (std::vector<std::string>{"daily 119", "easy 98", "hard 108", "medium 109"}));
    // Checked before front() and back(), which are undefined on an empty list.
    ASSERT_EQ(summary.recent.size(), LeaderboardSummary::recentCount);
    // Run 10 scores (0 + 1) * 10 + 10 = 20. The recent list runs forward in time although it is
    // cut from the newest end.
    EXPECT_EQ(summary.recent.front().score, 20) << "oldest of the last thirty (run 10) first";
    EXPECT_EQ(summary.recent.back().score, 139);
    EXPECT_TRUE(board.Summary(march10 + 5 * dayMs).bestToday.empty()) << "a day with no runs";
}

// SCORES must open at once with millions of runs kept: each standing reads a bounded part of an
// index, which SQLite's count of virtual-machine steps shows, here over 20 000 runs of 200 days.
TEST_F(LocalLeaderboardTest, NoStandingReadsEveryRun) {
    // A board is opened and closed just below so that it creates the tables and indexes itself;
    // the queries are then measured on the real schema.
    constexpr int days = 200;
    constexpr int runsPerDay = 100;
    { LocalLeaderboard made(file); }
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &connection), SQLITE_OK);
    // One recursive statement makes rows 0..19999, going back from march10 in steps of 86400000 /
    // 100 = 864000 ms. The ids are i as 32 hex digits, so no two clash. As 7919 shares no factor
    // with 5000, the scores are scattered over 0..4999 and do not follow the start times.
    const std::string fill =
        "BEGIN; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(days * runsPerDay - 1) +
        ") INSERT INTO runs (run_id, started, score, context) SELECT printf('%032x', i), " +
        std::to_string(march10) + " - i * " + std::to_string(dayMs / runsPerDay) +
        ", (i * 7919) % 5000, CASE i % 4 WHEN 0 THEN 'easy' WHEN 1 THEN 'medium' WHEN 2 THEN 'hard' ELSE "
        "'daily' END FROM n; COMMIT";
    ASSERT_EQ(sqlite3_exec(connection, fill.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    struct Standing {
        const char* query;
        // Bound in this order to the query's placeholders, which SQLite numbers from 1.
        std::vector<std::int64_t> parameters;
    };
    const Standing standings[] = {
        {LeaderboardQueries::best, {10}},
        {LeaderboardQueries::bestPerContext, {64}},
        {LeaderboardQueries::bestBetween, {march10 - dayMs, march10}},
        {LeaderboardQueries::recent, {30}},
    };
    // A query added to LeaderboardQueries::standings fails here until it also has a row above, so
    // no standing goes unmeasured.
    ASSERT_EQ(std::size(standings), LeaderboardQueries::standings.size());
    for (const Standing& standing : standings) {
        SCOPED_TRACE(standing.query);
        sqlite3_stmt* query = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(connection, standing.query, -1, &query, nullptr), SQLITE_OK);
        for (std::size_t i = 0; i < standing.parameters.size(); ++i)
            sqlite3_bind_int64(query, static_cast<int>(i + 1), standing.parameters[i]);
        int rows = 0;
        while (sqlite3_step(query) == SQLITE_ROW) ++rows;
        // A query that matched nothing would pass the step limit without proving anything.
        EXPECT_GT(rows, 0);
        // The limit is 20000 / 4 = 5000 steps. Visiting every row costs at least one step per row,
        // so a full scan cannot stay below it. Counting steps instead of time keeps the result
        // independent of the machine.
        EXPECT_LT(sqlite3_stmt_status(query, SQLITE_STMTSTATUS_VM_STEP, 0), days * runsPerDay / 4)
            << "steps for " << rows << " rows";
        sqlite3_finalize(query);
    }
    sqlite3_close(connection);
}

// Without an id, submissions with the same start count as one run. The scores arrive as 120, 340,
// 90: the second shows that a higher score replaces the kept one, the third that a lower one does
// not.
TEST_F(LocalLeaderboardTest, ARunSubmittedAgainKeepsItsHigherScore) {
    LocalLeaderboard board(file);
    ASSERT_EQ(board.Submit({120, "hard", march10}), std::nullopt);
    ASSERT_EQ(board.Submit({340, "hard", march10}), std::nullopt) << "continued after a crash";
    ASSERT_EQ(board.Submit({90, "hard", march10}), std::nullopt);
    const LeaderboardSummary summary = board.Summary(march10);
    EXPECT_EQ(Scores(summary.best), std::vector<std::int64_t>{340});
    EXPECT_EQ(summary.recent.size(), 1u);
}

// Two games on one folder can start runs in the same millisecond: the ids keep both.
TEST_F(LocalLeaderboardTest, RunsAreNamedByTheirIdNotByTheirStart) {
    // Ids are 32 characters long, like those the fill statement above makes with printf.
    const std::string a(32, 'a');
    const std::string b(32, 'b');
    LocalLeaderboard first(file);
    // Both boards stay open on the same file. Reading through `second` shows that it sees what
    // `first` wrote, including the rise of run `a` from 120 to 300.
    LocalLeaderboard second(file);
    ASSERT_EQ(first.Submit({120, "hard", march10, a}), std::nullopt);
    ASSERT_EQ(second.Submit({90, "hard", march10, b}), std::nullopt);
    ASSERT_EQ(first.Submit({300, "hard", march10, a}), std::nullopt) << "continued after a crash";
    const LeaderboardSummary summary = second.Summary(march10);
    EXPECT_EQ(Scores(summary.best), (std::vector<std::int64_t>{300, 90}));
    ASSERT_EQ(summary.best.size(), 2U);
    EXPECT_EQ(summary.best[0].runId, a);
    EXPECT_EQ(summary.best[1].runId, b);
}

// A file from before runs had ids keeps every row, each named by an id made from its start, and a
// run submitted without an id after that still finds its own row.
TEST_F(LocalLeaderboardTest, AFileKeyedByStartIsMovedToRunIdsKeepingEveryRow) {
    {
        sqlite3* connection = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &connection), SQLITE_OK);
        // The old layout has no run_id column and uses the start as its primary key. The first row
        // starts at march10, so that a later submission without an id can meet it.
        ASSERT_EQ(
            sqlite3_exec(connection,
                         "CREATE TABLE runs (started INTEGER PRIMARY KEY NOT NULL, score INTEGER NOT NULL, "
                         "context TEXT NOT NULL); "
                         "INSERT INTO runs VALUES (1710028800000, 120, 'hard'), (1710028900000, 80, 'easy')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(connection);
    }
    // Has to exist before the board, because the move happens while the board opens the file.
    LogCapture log;
    LocalLeaderboard board(file);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "now named by run id"), 1);
    ASSERT_EQ(board.Submit({200, "hard", march10}), std::nullopt);
    // Shares its start with the first row but brings an id of its own, so it becomes a third row.
    // The submission before it has no id and raises the moved row from 120 to 200.
    ASSERT_EQ(board.Submit({50, "hard", march10, std::string(32, 'c')}), std::nullopt);
    const LeaderboardSummary summary = board.Summary(march10);
    EXPECT_EQ(Scores(summary.best), (std::vector<std::int64_t>{200, 80, 50}));
    // The id is the start in hex, padded with zeros to 32 digits: 1710028800000 is 0x18e25a8c000.
    EXPECT_EQ(summary.best[0].runId, "00000000000000000000018e25a8c000");
    EXPECT_TRUE(AsideFiles(folder.path()).empty());
    LocalLeaderboard again(file);
    EXPECT_EQ(log.Count(LogLevel::Info, "now named by run id"), 1) << "moved once";
    EXPECT_EQ(Scores(again.Summary(march10).best), (std::vector<std::int64_t>{200, 80, 50}));
}

TEST_F(LocalLeaderboardTest, ADamagedOrForeignFileIsSetAsideAndAFreshOneStarted) {
    // Makes a valid SQLite database whose `runs` table has other columns, so the file opens
    // without trouble and only its schema gives it away.
    const auto foreign = [](const std::filesystem::path& path) {
        sqlite3* connection = nullptr;
        sqlite3_open(path.c_str(), &connection);
        sqlite3_exec(connection, "CREATE TABLE runs (name TEXT); INSERT INTO runs VALUES ('x')", nullptr,
                     nullptr, nullptr);
        sqlite3_close(connection);
    };
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"not a database",
         [](const std::filesystem::path& path) {
             Testing::PlatformTestFolder::Write(path, std::string(8192, 'x'));
         }},
        {"another program's table", foreign},
    };
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.what);
        // The earlier case leaves its aside file and a fresh database behind; without emptying the
        // folder the count of aside files below would include them.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        damage.make(file);
        LogCapture log;
        LocalLeaderboard board(file);
        EXPECT_EQ(log.Count(LogLevel::Error, "is damaged"), 1);
        EXPECT_EQ(AsideFiles(folder.path()).size(), 1u);
        // The same board must be usable at once, without being opened again, and the summary must
        // hold nothing but this run.
        EXPECT_EQ(board.Submit({50, "easy", march10}), std::nullopt);
        EXPECT_EQ(Scores(board.Summary(march10).best), std::vector<std::int64_t>{50});
    }
}

TEST_F(LocalLeaderboardTest, AFileThatCannotBeMadeIsLoggedOnceAndTriedAgain) {
    // SQLite creates a missing file but not a missing folder, so opening keeps failing until the
    // folder is made further down.
    const std::filesystem::path missing = folder / "gone";
    LogCapture log;
    LocalLeaderboard board(missing / LocalLeaderboard::fileName);
    EXPECT_NE(board.Submit({10, "easy", march10}), std::nullopt);
    EXPECT_NE(board.Submit({20, "easy", march10 + 1}), std::nullopt);
    EXPECT_TRUE(board.Summary(march10).best.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot use"), 1) << "one line, however often it is tried";
    std::filesystem::create_directories(missing);
    EXPECT_EQ(board.Submit({30, "easy", march10 + 2}), std::nullopt);
    // Only the 30 is there: the runs refused earlier were reported to the caller as errors and are
    // not kept for later.
    EXPECT_EQ(Scores(board.Summary(march10).best), std::vector<std::int64_t>{30});
}

// --- killed while writing ------------------------------------------------------------------------

// Runs in the child: submits run after run and reports each acknowledged one through `out`.
[[noreturn]] void SubmitForever(const std::filesystem::path& file, std::int64_t firstRun, int out) {
    Engine::Log::SetConsoleEnabled(false);
    LocalLeaderboard board(file);
    for (std::int64_t run = firstRun;; ++run) {
        // _exit ends the child without running the exit handlers and static destructors it copied
        // from the test process. The codes 3 and 4 tell a failed submission from a failed pipe
        // write.
        if (board.Submit({run % 5000, "medium", run})) _exit(3);
        // Sent only after Submit has returned success, so a number in the pipe proves an
        // acknowledged run. Writes this small reach a pipe whole, so the reader never sees half a
        // number.
        if (write(out, &run, sizeof run) != sizeof run) _exit(4);
    }
}

TEST_F(LocalLeaderboardTest, KilledWhileWritingLosesNoAcknowledgedRun) {
    constexpr int trials = 120;
    std::set<std::int64_t> acknowledged;
    std::size_t stored = 0;
    for (int trial = 0; trial < trials; ++trial) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        // Each trial numbers its runs from a start of its own, a million apart, so trials do not
        // submit the same runs again.
        const std::int64_t firstRun = march10 + trial * 1000000LL;
        // No board is open in the parent at this point, which matters because SQLite connections
        // must not be carried across a fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            SubmitForever(file, firstRun, pipeEnds[1]);
        }
        // With the parent's copy of the write end closed, the child's death ends the pipe, and the
        // read that drains it after the kill stops at end of file instead of waiting forever.
        close(pipeEnds[1]);
        // A different number of runs each trial, then a kill a few microseconds later: inside a write.
        std::int64_t run = 0;
        for (int seen = 0; seen < 1 + trial % 9 && read(pipeEnds[0], &run, sizeof run) == sizeof run; ++seen)
            acknowledged.insert(run);
        // Waits 0 to 370 microseconds. The run count repeats every 9 trials and the delay every
        // 11, so the pair repeats only after 99.
        std::this_thread::sleep_for(std::chrono::microseconds(37 * (trial % 11)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Proves that the kill ended the child. If it had left through _exit(3) or _exit(4), the
        // trial would not have tested an interrupted write.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        while (read(pipeEnds[0], &run, sizeof run) == sizeof run) acknowledged.insert(run);
        close(pipeEnds[0]);

        LogCapture log;
        {
            // Opened before the rows are read, so that a file the board takes for damaged shows up
            // as an error line or an aside file.
            LocalLeaderboard board(file);
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << "trial " << trial;
        }
        EXPECT_TRUE(AsideFiles(folder.path()).empty()) << "trial " << trial;
        const std::set<std::int64_t> runs = StoredRuns(file);
        // The set grows over all trials, so runs from earlier trials are looked for again after
        // each new kill.
        for (const std::int64_t kept : acknowledged) {
            ASSERT_TRUE(runs.contains(kept)) << "trial " << trial << " lost run " << kept;
        }
        stored = runs.size();
    }
    // The subtraction cannot wrap below zero, because the loop has just found every acknowledged
    // run among the stored ones.
    std::printf(
        "leaderboard kill test: %d trials, %zu runs acknowledged, all of them found; %zu kept "
        "but not yet acknowledged when the kill came\n",
        trials, acknowledged.size(), stored - acknowledged.size());
}

}  // namespace
}  // namespace Platform
