/*
 * Runs the store of submitted runs through its whole path: a run is added, taken by a worker under
 * a lease, then accepted or refused, and an accepted one counts on its day's board. The fixture
 * gives each case its own database and store, and further stores opened on the same database stand
 * for other servers. Time is passed in as plain numbers, so leases run out without waiting. Ranks
 * are checked against a plain count over the players' bests, and the last test opens a file with
 * an older table layout.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <set>
#include <thread>

#include "server/ScoreTree.h"
#include "server/SqlRunStore.h"
#include "tests/server/TestDatabase.h"

namespace {

using Server::RunStore;

// The upgrade test writes this same board name out in its SQL; change both together, or its runs
// land on a board that is not read.
constexpr const char* day = "daily/2026-03-01";
// Milliseconds, the unit of the moments handed to TakeJob and RenewLeases.
constexpr std::int64_t lease = 30000;

std::string Numbered(const char* prefix, unsigned number) {
    return std::string(prefix).append(std::to_string(number));
}

// Every case runs on each back end the server has.
class RunStoreTest : public ::testing::TestWithParam<std::string> {
protected:
    static RunStore::NewRun Queued(const std::string& id, const std::string& player, std::int64_t atMs,
                                   std::string bytes = "bytes") {
        return {id, player, day, "1.0", std::move(bytes), 0, atMs};
    }
    // `player`'s run of `distance` on the board, verified and accepted.
    void Accepted(const std::string& id, const std::string& player, double distance, std::int64_t atMs = 0) {
        // The queue must hold no other run that can be taken, because the job handed out has to be
        // the one just added. A failed ASSERT leaves only this helper, so the calling test goes
        // on.
        ASSERT_TRUE(store->AddRun(Queued(id, player, atMs)));
        const std::optional<RunStore::Job> job = store->TakeJob("w", 0, lease);
        ASSERT_TRUE(job);
        ASSERT_EQ(job->id, id);
        store->Accept(job->id, distance);
    }
    // Writes each row as key, rank and a space, so a at rank 1 followed by b at rank 2 reads "a1
    // b2 " with the space at the end.
    static std::string Order(const std::vector<RunStore::BoardRow>& rows) {
        std::string order;
        for (const auto& row : rows) order.append(row.playerKey).append(std::to_string(row.rank)).append(" ");
        return order;
    }
    [[nodiscard]] std::unique_ptr<Server::SqlRunStore> OpenAgain() const {
        return Server::SqlRunStore::Open(database.Uri(), 4);
    }

    // Declared before the store, whose initializer reads its address; members are destroyed in
    // reverse, so the store is gone before its database.
    Testing::TestDatabase database{GetParam()};
    std::unique_ptr<Server::SqlRunStore> store = OpenAgain();
};

// Each player's best run counts once; equal distances share a rank, the earlier run listed first.
TEST_P(RunStoreTest, TheBoardRanksEachPlayersBestRun) {
    // The bests come to a 300, b 200, c 200 and d 50. One player is further than b and c, so both
    // rank 2; three are further than d, which ranks 4, and rank 3 stays empty.
    Accepted("r1", "a", 100, 1);
    Accepted("r2", "a", 300, 2);
    Accepted("r3", "b", 200, 3);
    Accepted("r4", "c", 200, 4);
    Accepted("r5", "d", 50, 5);
    Accepted("r6", "a", 250, 6);
    // The top three rows, and one neighbour on either side of d; d is last, so only c above it is
    // listed.
    const RunStore::Board board = store->BoardOf(day, 3, "d", 1);
    EXPECT_EQ(Order(board.top), "a1 b2 c2 ");
    EXPECT_EQ(Order(board.around), "c2 d4 ");
    EXPECT_EQ(Order(store->BoardOf(day, 1, "a", 2).around), "a1 b2 c2 ") << "the top has nobody above";
    EXPECT_EQ(board.total, 4);
    EXPECT_EQ(board.top[0].runId, "r2") << "a lesser run later keeps the best";
    // The distance asked about need not be a stored one: 250 is ranked against the other players'
    // bests, where only 300 beats it.
    EXPECT_EQ(store->RankOf(day, "b", 250), std::make_pair(2, 4)) << "only a's best is further";
    EXPECT_EQ(store->RankOf(day, "a", 250), std::make_pair(1, 4)) << "the player's own best is not above it";
    EXPECT_TRUE(store->BoardOf(day, 10, "nobody", 5).around.empty());
    EXPECT_EQ(store->BoardOf("daily/2026-03-02", 10, "a", 5).total, 0) << "another day's board is its own";
}

// A run goes to one worker; one whose worker stopped renewing is taken by another after its lease,
// with the attempt counted; a verdict is final.
TEST_P(RunStoreTest, TheQueueHandsEachRunOnceAndTakesBackWhatADeadWorkerHeld) {
    const RunStore::NewRun run = Queued("q1", "a", 0, std::string("\0\1\2\xff", 4));
    ASSERT_TRUE(store->AddRun(run));
    EXPECT_FALSE(store->AddRun(run)) << "the same id twice";
    const std::optional<RunStore::Job> job = store->TakeJob("dead", 1000, lease);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->replay, run.replay) << "the bytes as sent, zeros included";
    EXPECT_EQ(job->attempts, 1);
    // Taken at 1000, the lease runs to 31000: a try at 30999 gets nothing and one at 31001 gets
    // the run.
    EXPECT_FALSE(store->TakeJob("alive", 1000 + lease - 1, lease)) << "held until its lease runs out";
    const std::optional<RunStore::Job> again = store->TakeJob("alive", 1000 + lease + 1, lease);
    ASSERT_TRUE(again) << "the dead worker's run is taken again";
    EXPECT_EQ(again->attempts, 2);
    // The second lease would end at 61001. Renewed at 61000 it lasts to 91000, so the refusal at
    // 90999 can only come from the renewal.
    store->RenewLeases("alive", 1000 + 2 * lease, lease);
    EXPECT_FALSE(store->TakeJob("other", 1000 + 3 * lease - 1, lease)) << "a renewed lease keeps it";
    EXPECT_EQ(store->FindRun("q1")->status, RunStore::Status::Verifying);
    store->Refuse("q1", "the run ended elsewhere");
    EXPECT_FALSE(store->TakeJob("other", 1000 + 10 * lease, lease)) << "a verdict is final";
    store->Accept("q1", 99);
    EXPECT_EQ(store->FindRun("q1")->status, RunStore::Status::Refused) << "a late verdict changes nothing";
    EXPECT_EQ(store->FindRun("q1")->reason, "the run ended elsewhere");
}

// Workers of several servers on one database, taking at once, get every run exactly once.
TEST_P(RunStoreTest, WorkersOfManyServersTakeEachRunOnce) {
    constexpr int runs = 120;
    for (int i = 0; i < runs; ++i)
        ASSERT_TRUE(store->AddRun(Queued(Numbered("j", static_cast<unsigned>(i)), "p", i)));
    std::vector<std::unique_ptr<Server::SqlRunStore>> servers;
    for (int i = 0; i < 3; ++i) servers.push_back(OpenAgain());
    // Sized before the threads start and never resized; each worker writes only its own list, so
    // no lock is needed.
    std::vector<std::vector<std::string>> taken(6);
    std::vector<std::thread> workers;
    for (std::size_t w = 0; w < taken.size(); ++w) {
        workers.emplace_back([&, w] {
            // Six workers over three stores: workers 0 and 3 share the first, so taking is
            // contested both inside one store and between stores.
            Server::SqlRunStore& mine = *servers[w % servers.size()];
            // The time stays 0, so no lease runs out here and a run seen twice could not be
            // excused as a lapsed one. A worker stops when nothing is left to take.
            while (const std::optional<RunStore::Job> job =
                       mine.TakeJob(Numbered("w", static_cast<unsigned>(w)), 0, lease)) {
                taken[w].push_back(job->id);
                // Ids are 2 to 4 characters long, so the accepted runs, all of player p, often tie
                // and compete for the same best.
                mine.Accept(job->id, static_cast<double>(job->id.size()));
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    // The multiset keeps duplicates, so its size shows that 120 takes happened; the set drops
    // them, so the same size there shows that no run was lost or repeated.
    std::multiset<std::string> all;
    for (const auto& ids : taken) all.insert(ids.begin(), ids.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(runs));
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), static_cast<std::size_t>(runs))
        << "a run taken twice";
}

// Ranks from the score tree are the ranks a count over every player gives: ties, tenths of a metre
// apart, bucket edges, players improving and falling back, and the far end of the tree.
TEST_P(RunStoreTest, RanksAreWhatACountOverEveryPlayerGives) {
    // A fixed seed: the standard fixes what this generator yields, so both back ends get the same
    // runs.
    std::mt19937 random(31);
    // The fourth value is what 0.1 + 0.2 gives in doubles, a hair above 0.3; 12.3 stands twice for
    // a tie; the last lies 5 m past the span of the tree's buckets.
    const std::vector<double> edges = {0,
                                       0.1,
                                       0.2,
                                       0.30000000000000004,
                                       12.3,
                                       12.3,
                                       99.95,
                                       100,
                                       Server::ScoreTree::buckets * Server::ScoreTree::bucketMetres + 5};
    std::map<std::string, double> best;
    for (int i = 0; i < 160; ++i) {
        // The edges are players' own bests; the rest improve and fall back at random.
        const std::string player = i < static_cast<int>(edges.size())
                                       ? Numbered("e", static_cast<unsigned>(i))
                                       : Numbered("p", random() % 60);
        const double distance = i < static_cast<int>(edges.size())
                                    ? edges[static_cast<std::size_t>(i)]
                                    : static_cast<double>(random() % 400) / 10.0;
        Accepted(Numbered("r", static_cast<unsigned>(i)), player, distance, i);
        best[player] = std::max(best.count(player) ? best[player] : distance, distance);
    }
    // Strictly further, so players at equal distance do not push each other down; the rank is this
    // count plus one.
    const auto further = [&](double distance, const std::string& except) {
        return static_cast<int>(std::count_if(best.begin(), best.end(), [&](const auto& entry) {
            return entry.first != except && entry.second > distance;
        }));
    };
    const int total = static_cast<int>(best.size());
    // Distances that were run, and some between or outside them: -1 is below every best, so its
    // rank is the total plus one.
    for (const double distance : {-1.0, 0.0, 0.05, 0.1, 12.3, 12.35, 20.0, 39.9, 1e9}) {
        EXPECT_EQ(store->RankOf(day, "nobody", distance), std::make_pair(further(distance, "") + 1, total))
            << distance << " m";
    }
    // Nine edge players and at most 60 others make 69, so a top of 100 holds the whole board. The
    // seed must have drawn p7 at least once; another seed or fewer runs may leave it out and fail
    // the checks on its neighbours.
    const RunStore::Board board = store->BoardOf(day, 100, "p7", 5);
    ASSERT_EQ(board.total, total);
    for (const RunStore::BoardRow& row : board.top) EXPECT_EQ(row.rank, further(row.distance, "") + 1);
    ASSERT_FALSE(board.around.empty());
    for (const RunStore::BoardRow& row : board.around) EXPECT_EQ(row.rank, further(row.distance, "") + 1);
    const auto own = std::find_if(board.around.begin(), board.around.end(),
                                  [](const RunStore::BoardRow& row) { return row.playerKey == "p7"; });
    ASSERT_NE(own, board.around.end());
    EXPECT_DOUBLE_EQ(own->distance, best["p7"]);
    EXPECT_EQ(board.top.size(), std::min<std::size_t>(100, best.size()));
    EXPECT_TRUE(std::is_sorted(board.top.begin(), board.top.end(),
                               [](const auto& a, const auto& b) { return a.distance > b.distance; }));
}

INSTANTIATE_TEST_SUITE_P(BackEnds, RunStoreTest, ::testing::Values("sqlite", "postgresql"),
                         Testing::BackEndName);

// A file of the first server, without leases or kept bests, opens with its board and queue as they were.
TEST(SqlRunStoreUpgradeTest, AnOlderServersFileKeepsItsBoardAndQueue) {
    Testing::TempFolder folder{"upgrade"};
    const std::string file = (folder.path() / "runs.sqlite3").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Rows with status 2 are expected on the board, and r4 with status 1 back in the queue. Player
    // a has 80 and then 95, so the best has to be worked out from the runs when the file is
    // opened.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE players(key TEXT PRIMARY KEY, name TEXT, first_seen_ms INTEGER NOT NULL);"
                     "CREATE TABLE runs(id TEXT PRIMARY KEY, player TEXT NOT NULL, board TEXT NOT NULL, "
                     "simulation TEXT NOT NULL, replay BLOB NOT NULL, continues INTEGER NOT NULL, "
                     "submitted_ms INTEGER NOT NULL, status INTEGER NOT NULL, reason TEXT NOT NULL DEFAULT "
                     "'', distance REAL NOT NULL DEFAULT 0);"
                     "INSERT INTO players VALUES('a', 'Ann', 0), ('b', NULL, 0);"
                     "INSERT INTO runs VALUES('r1', 'a', 'daily/2026-03-01', '1.0', x'00', 0, 1, 2, '', 80),"
                     "('r2', 'b', 'daily/2026-03-01', '1.0', x'00', 2, 2, 2, '', 90),"
                     "('r3', 'a', 'daily/2026-03-01', '1.0', x'00', 0, 3, 2, '', 95),"
                     "('r4', 'b', 'daily/2026-03-01', '1.0', x'01', 0, 4, 1, '', 0);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const std::unique_ptr<Server::SqlRunStore> store = Server::SqlRunStore::Open(file, 1);
    const RunStore::Board board = store->BoardOf(day, 10, "", 0);
    ASSERT_EQ(board.top.size(), 2U);
    EXPECT_EQ(board.top[0].name, "Ann");
    EXPECT_EQ(board.top[0].runId, "r3");
    EXPECT_EQ(board.top[1].continues, 2);
    // The old row carries no lease, so r4 must be free to take at once.
    const std::optional<RunStore::Job> job = store->TakeJob("w", 1000, lease);
    ASSERT_TRUE(job) << "the run the old server was verifying is taken again";
    EXPECT_EQ(job->id, "r4");
    // Opened a second time while the first store is still open: the upgrade must not be tried
    // again on tables that already have the new layout.
    EXPECT_NO_THROW(Server::SqlRunStore::Open(file, 1)) << "an upgraded file opens as it is";
}

}  // namespace
