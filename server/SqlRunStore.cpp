/*
 * Keeps runs, players, nonces, events and boards in SQL tables, with each operation in one
 * transaction on the database it owns. A run enters the queue with status 0, is leased to a worker
 * by TakeJob (1), and ends accepted (2) or refused (3). Accept hands the run to KeepBest, which
 * changes a player's row in best and the counts in score_tree together, so that the two agree.
 * Ranks come from those counts plus a look inside a single bucket, without reading the whole
 * board.
 */
#include "server/SqlRunStore.h"

#include <fmt/format.h>

#include <map>
#include <stdexcept>

#include "server/PostgresDatabase.h"
#include "server/ScoreTree.h"
#include "server/SqliteDatabase.h"

namespace Server {

namespace {

using Values = std::vector<SqlValue>;
using Access = SqlDatabase::Access;

// Upgrade runs leasesAndBestRuns for every older version. A version 3 would have to keep version 2
// tables away from that group, whose ALTER TABLE statements fail on columns that are already
// there.
constexpr std::int64_t schemaVersion = 2;

// The first server's tables, as its SQLite files have them.
std::vector<std::string> FirstTables(const SqlDialect& dialect) {
    // Tables without a version row read as version 0 and get these statements too, so each one
    // must pass over what exists and leave its rows alone.
    return {
        "CREATE TABLE IF NOT EXISTS players(key TEXT PRIMARY KEY, name TEXT, first_seen_ms BIGINT NOT NULL)",
        fmt::format(
            "CREATE TABLE IF NOT EXISTS runs(id TEXT PRIMARY KEY, player TEXT NOT NULL, board TEXT NOT "
            "NULL, simulation TEXT NOT NULL, replay {} NOT NULL, continues INTEGER NOT NULL, submitted_ms "
            "BIGINT NOT NULL, status INTEGER NOT NULL, reason TEXT NOT NULL DEFAULT '', distance DOUBLE "
            "PRECISION NOT NULL DEFAULT 0)",
            dialect.bytesType),
        "CREATE INDEX IF NOT EXISTS runs_queue ON runs(status, submitted_ms)",
        "CREATE TABLE IF NOT EXISTS nonces(player TEXT NOT NULL, nonce TEXT NOT NULL, seen_ms BIGINT NOT "
        "NULL, "
        "PRIMARY KEY(player, nonce))",
        "CREATE INDEX IF NOT EXISTS nonces_age ON nonces(seen_ms)",
        fmt::format(
            "CREATE TABLE IF NOT EXISTS events(id {}, player TEXT NOT NULL, received_ms BIGINT NOT NULL, "
            "batch TEXT NOT NULL)",
            dialect.rowIdType),
    };
}

// Leases on the queue, and each player's best run per board with the counts that rank it.
const std::vector<std::string> leasesAndBestRuns = {
    "ALTER TABLE runs ADD COLUMN holder TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE runs ADD COLUMN lease_until_ms BIGINT NOT NULL DEFAULT 0",
    "ALTER TABLE runs ADD COLUMN attempts INTEGER NOT NULL DEFAULT 0",
    "DROP INDEX IF EXISTS runs_queue",
    "DROP INDEX IF EXISTS runs_board",
    "CREATE INDEX runs_pending ON runs(submitted_ms) WHERE status < 2",
    "CREATE TABLE best(board TEXT NOT NULL, player TEXT NOT NULL, run TEXT NOT NULL, distance DOUBLE "
    "PRECISION "
    "NOT NULL, bucket BIGINT NOT NULL, continues INTEGER NOT NULL, submitted_ms BIGINT NOT NULL, "
    "PRIMARY KEY(board, player))",
    "CREATE INDEX best_order ON best(board, distance DESC, submitted_ms, run)",
    "CREATE INDEX best_bucket ON best(board, bucket, distance)",
    "CREATE TABLE score_tree(board TEXT NOT NULL, node BIGINT NOT NULL, players BIGINT NOT NULL, "
    "PRIMARY KEY(board, node))",
};

// Ends inside its WHERE with $1 as the board: a caller adds AND conditions or an ORDER BY and
// numbers its own values from $2. RowOf reads these columns by index and BoardOf takes
// submitted_ms from index 5, so their order matters. The LEFT JOIN keeps a best whose player has
// no row in players, with an empty name.
constexpr const char* boardColumns =
    "SELECT best.player, COALESCE(players.name, ''), best.distance, best.continues, best.run, "
    "best.submitted_ms "
    "FROM best "
    "LEFT JOIN players ON players.key = best.player WHERE best.board = $1 ";

// Expects the columns in the order of boardColumns. The rank stays 0 until BoardOf sets it, as it
// depends on the other rows.
RunStore::BoardRow RowOf(const SqlRow& row) {
    return {0,
            TextOf(row[0]),
            TextOf(row[1]),
            RealOf(row[2]),
            static_cast<int>(IntegerOf(row[3])),
            TextOf(row[4])};
}

}  // namespace

// A player's best run on a board, and where it ranks among equal distances: the earlier run first.
struct SqlRunStore::Best {
    std::string player;
    std::string run;
    double distance = 0;
    int continues = 0;
    std::int64_t submittedMs = 0;

    // `kept` must begin with distance, submitted_ms and run, as KeepBest selects them. The further
    // run wins, then the earlier, then the smaller id: 120.5 m at 1000 ms beats 120.5 m at 2000
    // ms. A run doesn't beat itself, so offering the same one again changes nothing.
    [[nodiscard]] bool Beats(const SqlRow& kept) const {
        const double keptDistance = RealOf(kept[0]);
        if (distance != keptDistance) return distance > keptDistance;
        const std::int64_t keptMs = IntegerOf(kept[1]);
        return submittedMs != keptMs ? submittedMs < keptMs : run < TextOf(kept[2]);
    }
};

// The tables are brought up to date before the constructor returns, so the other methods may count
// on the current schema. If that throws, there is no store.
SqlRunStore::SqlRunStore(std::unique_ptr<SqlDatabase> database) : database_(std::move(database)) {
    database_->Transact(Access::Write, [this](SqlSession& session) { Upgrade(session); });
}

bool SqlRunStore::IsPostgresUri(const std::string& db) {
    // rfind from position 0 can match only at the very start, which makes it a test for a prefix.
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::unique_ptr<SqlRunStore> SqlRunStore::Open(const std::string& db, int connections) {
    if (IsPostgresUri(db))
        return std::make_unique<SqlRunStore>(std::make_unique<PostgresDatabase>(db, connections));
    // The constructor upgrades the tables as well, so a failure there also gets the file's name in
    // front of its reason. Errors from PostgreSQL pass on unchanged.
    try {
        return std::make_unique<SqlRunStore>(std::make_unique<SqliteDatabase>(db));
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(fmt::format("{}: {}", db, error.what()));
    }
}

// Runs inside the constructor's single transaction, so a throw at any step rolls the tables back
// to the version they had.
void SqlRunStore::Upgrade(SqlSession& session) {
    const SqlDialect& dialect = database_->Dialect();
    // Comes before the version is read: two servers starting together could otherwise both see the
    // old version and both try to upgrade.
    if (*dialect.holdSchema != '\0') (void)session.Query(dialect.holdSchema, {});
    session.Execute("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)", {});
    const std::vector<SqlRow> found = session.Query("SELECT version FROM schema_version", {});
    // No row means new tables or ones from before versions were kept. Version 0 gets both groups
    // of statements, version 1 only the second.
    const std::int64_t version = found.empty() ? 0 : IntegerOf(found.front()[0]);
    if (version > schemaVersion)
        throw std::runtime_error(fmt::format(
            "the tables are of a newer server (version {}, this one knows {})", version, schemaVersion));
    if (version == schemaVersion) return;
    if (version < 1) {
        for (const std::string& statement : FirstTables(dialect)) session.Execute(statement, {});
    }
    for (const std::string& statement : leasesAndBestRuns) session.Execute(statement, {});
    // The runs already accepted rank as they did.
    for (const SqlRow& row :
         session.Query("SELECT board, player, id, distance, continues, submitted_ms FROM runs "
                       "WHERE status = 2 ORDER BY submitted_ms",
                       {})) {
        // Going through KeepBest fills best and score_tree by the same rules as Accept. The order
        // of the runs doesn't affect the result, since Beats compares the submission times itself.
        KeepBest(session, TextOf(row[0]),
                 Best{TextOf(row[1]), TextOf(row[2]), RealOf(row[3]), static_cast<int>(IntegerOf(row[4])),
                      IntegerOf(row[5])});
    }
    // The table has no key, so the old row is deleted first; a second row could be the one that
    // the next start reads.
    session.Execute("DELETE FROM schema_version", {});
    session.Execute("INSERT INTO schema_version(version) VALUES($1)", {schemaVersion});
}

// For queries that answer with one number. No row, or a null, reads as 0.
std::int64_t SqlRunStore::Long(SqlSession& session, const std::string& sql,
                               const std::vector<SqlValue>& values) {
    const std::vector<SqlRow> rows = session.Query(sql, values);
    return rows.empty() || rows.front().empty() ? 0 : IntegerOf(rows.front()[0]);
}

// Makes `candidate` the player's row in best if it beats the kept one, and moves the player's
// count in score_tree from the old bucket to the new. The caller must see to it that no two runs
// of one player are in here at once, as Accept does by locking the player's row: both would read
// the same kept row and take its count away twice.
void SqlRunStore::KeepBest(SqlSession& session, const std::string& board, const Best& candidate) {
    const std::vector<SqlRow> kept =
        session.Query("SELECT distance, submitted_ms, run, bucket FROM best WHERE board = $1 AND player = $2",
                      {board, candidate.player});
    if (!kept.empty() && !candidate.Beats(kept.front())) return;
    const std::int64_t bucket = ScoreTree::BucketOf(candidate.distance);
    session.Execute(
        "INSERT INTO best(board, player, run, distance, bucket, continues, submitted_ms) "
        "VALUES($1, $2, $3, $4, $5, $6, $7) ON CONFLICT(board, player) DO UPDATE SET run = excluded.run, "
        "distance = excluded.distance, bucket = excluded.bucket, continues = excluded.continues, "
        "submitted_ms = excluded.submitted_ms",
        {board, candidate.player, candidate.run, candidate.distance, bucket,
         std::int64_t{candidate.continues}, candidate.submittedMs});
    // Nodes change in ascending order, so two transactions on one board never wait on each other in a
    // circle.
    std::map<std::int64_t, std::int64_t> deltas;
    // Adding up per node lets the nodes shared by both buckets cancel out. A move from bucket 5 to
    // 7 takes 1 from nodes 5, 6, 8, 16 and so on and adds 1 to 7, 8, 16 and so on, which leaves
    // only 5, 6 and 7 to change.
    for (const std::int64_t node : ScoreTree::CountingNodes(bucket)) ++deltas[node];
    if (!kept.empty()) {
        for (const std::int64_t node : ScoreTree::CountingNodes(IntegerOf(kept.front()[3]))) --deltas[node];
    }
    std::string sql = "INSERT INTO score_tree(board, node, players) VALUES";
    // The board is $1 for every row, so each row adds two values: the first is ($1, $2, $3), the
    // second ($1, $4, $5). A size of 1 therefore means that no row has been added yet.
    Values values{board};
    for (const auto& [node, delta] : deltas) {
        if (delta == 0) continue;
        sql += fmt::format("{}($1, ${}, ${})", values.size() == 1 ? " " : ", ", values.size() + 1,
                           values.size() + 2);
        values.emplace_back(node);
        values.emplace_back(delta);
    }
    // Everything cancels when the new best stays in its bucket, as from 12.31 to 12.34 m, and
    // VALUES without rows is not valid SQL.
    if (values.size() == 1) return;
    // A node not stored yet starts with its delta as the count. A negative delta finds its row
    // already there, because the old best was counted in that node when it was kept.
    session.Execute(
        sql + " ON CONFLICT(board, node) DO UPDATE SET players = score_tree.players + excluded.players",
        values);
}

// Nodes that were never stored add nothing, and COALESCE turns a sum over no rows into 0. With
// ScoreTree::buckets the only node is the last one, so a board's total is a single row.
std::int64_t SqlRunStore::PlayersUpTo(SqlSession& session, const std::string& board, std::int64_t bucket) {
    const std::vector<std::int64_t> nodes = ScoreTree::SumNodes(bucket);
    // Bucket 0 has no nodes. PlayersFurther asks for it when a distance is in bucket 1, and an
    // empty IN list must not reach the database.
    if (nodes.empty()) return 0;
    // The cast is for PostgreSQL, where the sum of a BIGINT column is NUMERIC.
    std::string sql =
        "SELECT CAST(COALESCE(SUM(players), 0) AS BIGINT) FROM score_tree WHERE board = $1 AND node IN (";
    Values values{board};
    for (const std::int64_t node : nodes) {
        sql += fmt::format("{}${}", values.size() == 1 ? "" : ", ", values.size() + 1);
        values.emplace_back(node);
    }
    return Long(session, sql + ")", values);
}

// Counts the players whose best is strictly further, as the total less those who are not. For
// 12.34 m, in bucket 124, the tree covers buckets 1 to 123 and only the rows of bucket 124 are
// compared one by one. Equal distances count as not further, which gives tied players the same
// rank.
std::int64_t SqlRunStore::PlayersFurther(SqlSession& session, const std::string& board, double distance) {
    const std::int64_t bucket = ScoreTree::BucketOf(distance);
    const std::int64_t notFurther =
        PlayersUpTo(session, board, bucket - 1) +
        Long(session, "SELECT COUNT(*) FROM best WHERE board = $1 AND bucket = $2 AND distance <= $3",
             {board, bucket, distance});
    return PlayersUpTo(session, board, ScoreTree::buckets) - notFurther;
}

// True only for the call that stores the nonce: a repeat by the same player meets the primary key,
// inserts nothing and changes 0 rows.
bool SqlRunStore::TakeNonce(const std::string& playerKey, const std::string& nonce, std::int64_t nowMs,
                            std::int64_t forgetBeforeMs) {
    long taken = 0;
    database_->Transact(Access::Write, [&](SqlSession& session) {
        // Old nonces go in the same transaction, which keeps the table small. One seen before
        // forgetBeforeMs counts as new again.
        session.Execute("DELETE FROM nonces WHERE seen_ms < $1", {forgetBeforeMs});
        taken = session.Execute(
            "INSERT INTO nonces(player, nonce, seen_ms) VALUES($1, $2, $3) ON CONFLICT DO NOTHING",
            {playerKey, nonce, nowMs});
    });
    return taken == 1;
}

// A player already known keeps the first time seen, and the name as well.
void SqlRunStore::SeePlayer(const std::string& playerKey, std::int64_t nowMs) {
    database_->Transact(Access::Write, [&](SqlSession& session) {
        session.Execute("INSERT INTO players(key, first_seen_ms) VALUES($1, $2) ON CONFLICT DO NOTHING",
                        {playerKey, nowMs});
    });
}

// Changes nothing, without an error, when the key has no row; SeePlayer is what makes one.
void SqlRunStore::SetName(const std::string& playerKey, const std::string& name) {
    database_->Transact(Access::Write, [&](SqlSession& session) {
        session.Execute("UPDATE players SET name = $2 WHERE key = $1", {playerKey, name});
    });
}

// False when a run with this id is already stored, and that run stays as it was. The new one waits
// with status 0, and its distance is the column's default of 0 until Accept sets it.
bool SqlRunStore::AddRun(const NewRun& run) {
    long added = 0;
    database_->Transact(Access::Write, [&](SqlSession& session) {
        added = session.Execute(
            "INSERT INTO runs(id, player, board, simulation, replay, continues, submitted_ms, status) "
            "VALUES($1, $2, $3, $4, $5, $6, $7, 0) ON CONFLICT DO NOTHING",
            {run.id, run.playerKey, run.board, run.simulation, SqlBytes{run.replay},
             std::int64_t{run.continues}, run.submittedMs});
    });
    return added == 1;
}

// The columns are read by index, so the SELECT and the fields of Run must keep the same order. The
// distance means something only once the run is accepted, and the reason only once it is refused.
std::optional<RunStore::Run> SqlRunStore::FindRun(const std::string& id) {
    std::vector<SqlRow> rows;
    database_->Transact(Access::Read, [&](SqlSession& session) {
        rows = session.Query(
            "SELECT id, player, board, status, reason, distance, continues FROM runs WHERE id = $1", {id});
    });
    if (rows.empty()) return std::nullopt;
    const SqlRow& row = rows.front();
    return Run{TextOf(row[0]),
               TextOf(row[1]),
               TextOf(row[2]),
               static_cast<Status>(IntegerOf(row[3])),
               TextOf(row[4]),
               RealOf(row[5]),
               static_cast<int>(IntegerOf(row[6]))};
}

// Leases the oldest run that is waiting or whose lease has run out. Choosing and marking are one
// statement, and skipLocked makes it pass over rows that another worker is taking, so two workers
// don't get the same run. A run taken at 1000 ms for 30000 ms is held until 31000 and free to
// others from 31001. The attempts returned include this one.
std::optional<RunStore::Job> SqlRunStore::TakeJob(const std::string& worker, std::int64_t nowMs,
                                                  std::int64_t leaseMs) {
    std::vector<SqlRow> rows;
    database_->Transact(Access::Write, [&](SqlSession& session) {
        rows = session.Query(
            fmt::format(
                "UPDATE runs SET status = 1, holder = $1, lease_until_ms = $2, attempts = attempts + 1 "
                "WHERE id = (SELECT id FROM runs WHERE status < 2 AND (status = 0 OR lease_until_ms < $3) "
                "ORDER BY submitted_ms LIMIT 1{}) RETURNING id, replay, attempts",
                database_->Dialect().skipLocked),
            {worker, nowMs + leaseMs, nowMs});
    });
    if (rows.empty()) return std::nullopt;
    return Job{TextOf(rows.front()[0]), TextOf(rows.front()[1]),
               static_cast<int>(IntegerOf(rows.front()[2]))};
}

// Extends every run this worker still holds, and has to come again before leaseMs has passed. A
// run that another worker took over has a new holder and is left alone.
void SqlRunStore::RenewLeases(const std::string& worker, std::int64_t nowMs, std::int64_t leaseMs) {
    database_->Transact(Access::Write, [&](SqlSession& session) {
        session.Execute("UPDATE runs SET lease_until_ms = $2 WHERE status = 1 AND holder = $1",
                        {worker, nowMs + leaseMs});
    });
}

// Settles a run and offers it to the board in one transaction, so no accepted run is left out of
// the ranking.
void SqlRunStore::Accept(const std::string& id, double distance) {
    database_->Transact(Access::Write, [&](SqlSession& session) {
        const SqlDialect& dialect = database_->Dialect();
        // Asks for the status, not the holder: if a run was leased twice, the first verdict counts
        // and a later one finds nothing to do. The row lock makes a verdict arriving at the same
        // moment wait for this one.
        const std::vector<SqlRow> held = session.Query(
            fmt::format(
                "SELECT player, board, continues, submitted_ms FROM runs WHERE id = $1 AND status = 1{}",
                dialect.lockRows),
            {id});
        if (held.empty()) return;
        const SqlRow& run = held.front();
        session.Execute("UPDATE runs SET status = 2, distance = $2, holder = '' WHERE id = $1",
                        {id, distance});
        // One player's runs reach their best one at a time.
        (void)session.Query(fmt::format("SELECT key FROM players WHERE key = $1{}", dialect.lockRows),
                            {run[0]});
        KeepBest(session, TextOf(run[1]),
                 Best{TextOf(run[0]), id, distance, static_cast<int>(IntegerOf(run[2])), IntegerOf(run[3])});
    });
}

// The test on status does here what it does in Accept. An accepted run can't become refused
// afterwards, so nothing ever has to be taken back out of best or score_tree.
void SqlRunStore::Refuse(const std::string& id, const std::string& reason) {
    database_->Transact(Access::Write, [&](SqlSession& session) {
        session.Execute("UPDATE runs SET status = 3, reason = $2, holder = '' WHERE id = $1 AND status = 1",
                        {id, reason});
    });
}

// Gives the total, the first `limit` rows and, for a named player, up to `reach` rows on either
// side of theirs. `around` stays empty if that player has no best on the board.
RunStore::Board SqlRunStore::BoardOf(const std::string& board, int limit, const std::string& aroundPlayer,
                                     int reach) {
    Board result;
    database_->Transact(Access::Read, [&](SqlSession& session) {
        // Cleared inside the work, so that rows would not pile up if the work were run more than
        // once.
        result = {};
        result.total = static_cast<int>(PlayersUpTo(session, board, ScoreTree::buckets));
        for (const SqlRow& row : session.Query(std::string(boardColumns) +
                                                   "ORDER BY best.distance DESC, best.submitted_ms, best.run "
                                                   "LIMIT $2",
                                               {board, std::int64_t{limit}})) {
            BoardRow placed = RowOf(row);
            // Equal distances share the first one's rank and the next distance skips ahead: 50,
            // 40, 40, 30 rank 1, 2, 2, 4. The size is read before the row is added, so size plus
            // one is the row's own place.
            const bool tied = !result.top.empty() && result.top.back().distance == placed.distance;
            placed.rank = tied ? result.top.back().rank : static_cast<int>(result.top.size()) + 1;
            result.top.push_back(std::move(placed));
        }
        if (aroundPlayer.empty()) return;
        const std::vector<SqlRow> own =
            session.Query(std::string(boardColumns) + "AND best.player = $2", {board, aroundPlayer});
        if (own.empty()) return;
        const BoardRow mine = RowOf(own.front());
        // Distance, time and run id together mark one exact place in the order, so neither query
        // below returns the player's own row. Both use the same five values.
        const Values position{board, mine.distance, own.front()[5], mine.runId, std::int64_t{reach}};
        // Sorted against the board's order, so that LIMIT keeps the rows nearest above the player
        // and not the leaders. The first test on distance follows from the others and changes no
        // result; it gives the database one plain range to search in best_order.
        std::vector<SqlRow> above =
            session.Query(std::string(boardColumns) +
                              "AND best.distance >= $2 AND (best.distance > $2 OR best.submitted_ms < $3 OR "
                              "(best.submitted_ms = $3 AND best.run < $4)) "
                              "ORDER BY best.distance, best.submitted_ms DESC, best.run DESC LIMIT $5",
                          position);
        // The nearest row came first, so reading backwards restores the board's order.
        for (auto row = above.rbegin(); row != above.rend(); ++row) result.around.push_back(RowOf(*row));
        result.around.push_back(mine);
        // The rows below come in the board's own order and need no turning round.
        for (const SqlRow& row :
             session.Query(std::string(boardColumns) +
                               "AND best.distance <= $2 AND (best.distance < $2 OR best.submitted_ms > $3 OR "
                               "(best.submitted_ms = $3 AND best.run > $4)) "
                               "ORDER BY best.distance DESC, best.submitted_ms, best.run LIMIT $5",
                           position)) {
            result.around.push_back(RowOf(row));
        }
        // This list may start anywhere on the board, so places can't be counted off as for the
        // top. Each row takes its own queries, which makes `reach` the measure of the cost.
        for (BoardRow& row : result.around)
            row.rank = static_cast<int>(PlayersFurther(session, board, row.distance)) + 1;
    });
    return result;
}

// Gives the rank that `distance` has for this player, and the number of players on the board.
std::pair<int, int> SqlRunStore::RankOf(const std::string& board, const std::string& playerKey,
                                        double distance) {
    std::pair<int, int> rank;
    database_->Transact(Access::Read, [&](SqlSession& session) {
        std::int64_t further = PlayersFurther(session, board, distance);
        const std::vector<SqlRow> own =
            session.Query("SELECT distance FROM best WHERE board = $1 AND player = $2", {board, playerKey});
        // The player's own better best must not push them down. With others at 50 and 30 and an
        // own best of 45, asking about 40 finds two further, drops the own one and gives rank 2.
        if (!own.empty() && RealOf(own.front()[0]) > distance) --further;
        rank = {static_cast<int>(further) + 1,
                static_cast<int>(PlayersUpTo(session, board, ScoreTree::buckets))};
    });
    return rank;
}

// The batch is stored as one text, in a row that the database numbers itself.
void SqlRunStore::AddEvents(const std::string& playerKey, std::int64_t nowMs, const std::string& batch) {
    database_->Transact(Access::Write, [&](SqlSession& session) {
        session.Execute("INSERT INTO events(player, received_ms, batch) VALUES($1, $2, $3)",
                        {playerKey, nowMs, batch});
    });
}

RunStore::Waiting SqlRunStore::CountWaiting() {
    Waiting waiting;
    database_->Transact(Access::Read, [&](SqlSession& session) {
        // GROUP BY gives no row for a status without runs, so that count keeps the value set here.
        waiting = {};
        for (const SqlRow& row :
             session.Query("SELECT status, COUNT(*) FROM runs WHERE status < 2 GROUP BY status", {})) {
            (IntegerOf(row[0]) == 0 ? waiting.queued : waiting.verifying) =
                static_cast<long>(IntegerOf(row[1]));
        }
    });
    return waiting;
}

// Counts runs of every status, the settled ones included.
long SqlRunStore::CountRuns() {
    long count = 0;
    database_->Transact(Access::Read, [&](SqlSession& session) {
        count = static_cast<long>(Long(session, "SELECT COUNT(*) FROM runs", {}));
    });
    return count;
}

// Counts stored batches, one for each AddEvents, not the events inside them.
long SqlRunStore::CountEvents() {
    long count = 0;
    database_->Transact(Access::Read, [&](SqlSession& session) {
        count = static_cast<long>(Long(session, "SELECT COUNT(*) FROM events", {}));
    });
    return count;
}

}  // namespace Server
