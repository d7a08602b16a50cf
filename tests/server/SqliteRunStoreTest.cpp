/*
 * Checks the SQLite run store's board and its verification queue on a new database file for each
 * test. A run enters with AddRun, is handed out by TakeJob and ends in Accept or Refuse. The board
 * test sends its runs down that same path through the helpers, so it ranks what the queue really
 * produced.
 */
#include <gtest/gtest.h>

#include "server/SqliteRunStore.h"
#include "tests/support/TempFolder.h"

namespace {

using Server::RunStore;

class SqliteRunStoreTest : public ::testing::Test {
protected:
    // `player`'s run of `distance` on the board, verified and accepted.
    static RunStore::NewRun Queued(const std::string& id, const std::string& player, std::int64_t atMs,
                                   std::string bytes = "bytes") {
        return {id, player, "daily/2026-03-01", "1.0", std::move(bytes), 0, atMs};
    }
    // TakeJob does not ask for an id, so this relies on the queue being empty beforehand: the job
    // taken is then the run just added.
    void Accepted(const std::string& id, const std::string& player, double distance, std::int64_t atMs = 0) {
        ASSERT_TRUE(store.AddRun(Queued(id, player, atMs)));
        const std::optional<RunStore::Job> job = store.TakeJob();
        ASSERT_TRUE(job);
        store.Accept(job->id, distance);
    }
    // Writes each row as key, rank and a space, so one string comparison covers both order and
    // ranks.
    static std::string Order(const std::vector<RunStore::BoardRow>& rows) {
        std::string order;
        for (const auto& row : rows) {
            order.append(row.playerKey);
            order.append(std::to_string(row.rank));
            order.push_back(' ');
        }
        return order;
    }
    Testing::TempFolder folder{"store"};
    Server::SqliteRunStore store{folder.path() / "runs.sqlite3"};
};

// Each player's best run counts once; equal distances share a rank, the earlier run listed first.
TEST_F(SqliteRunStoreTest, TheBoardRanksEachPlayersBestRun) {
    Accepted("r1", "a", 100, 1);
    Accepted("r2", "a", 300, 2);
    Accepted("r3", "b", 200, 3);
    Accepted("r4", "c", 200, 4);
    Accepted("r5", "d", 50, 5);
    // Best runs are a 300, b 200, c 200 and d 50. b and c share rank 2, so d comes fourth, not
    // third. The last argument asks for one neighbour on each side of d, and nobody is below.
    const RunStore::Board board = store.BoardOf("daily/2026-03-01", 3, "d", 1);
    EXPECT_EQ(Order(board.top), "a1 b2 c2 ");
    EXPECT_EQ(Order(board.around), "c2 d4 ");
    EXPECT_EQ(board.total, 4);
    EXPECT_EQ(board.top[0].runId, "r2");
    EXPECT_EQ(store.RankOf("daily/2026-03-01", "b", 250), std::make_pair(2, 4)) << "only a's best is further";
    EXPECT_EQ(store.BoardOf("daily/2026-03-02", 10, "a", 5).total, 0) << "another day's board is its own";
}

// A verification cut short by a stopped server is taken again; a run is taken by one worker only.
TEST_F(SqliteRunStoreTest, TheQueueHandsEachRunOnceAndTakesBackWhatAStoppedServerHeld) {
    // The explicit length keeps the leading zero byte; without it the string would end there and
    // be empty.
    const RunStore::NewRun run = Queued("q1", "a", 0, std::string("\0\1\2", 3));
    ASSERT_TRUE(store.AddRun(run));
    EXPECT_FALSE(store.AddRun(run)) << "the same id twice";
    const std::optional<RunStore::Job> job = store.TakeJob();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->replay, run.replay) << "the bytes as sent, zeros included";
    EXPECT_FALSE(store.TakeJob());
    store.RequeueTaken();
    EXPECT_TRUE(store.TakeJob());
    store.Refuse("q1", "the run ended elsewhere");
    // Requeueing must bring back only runs still without a verdict, so the refused one stays out.
    store.RequeueTaken();
    EXPECT_FALSE(store.TakeJob()) << "a verdict is final";
    EXPECT_EQ(store.FindRun("q1")->reason, "the run ended elsewhere");
}

}  // namespace
