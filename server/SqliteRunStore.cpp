/*
 * Keeps players, runs, nonces and event batches in one SQLite file, with the runs table doubling
 * as the queue. AddRun stores a run with status 0, TakeJob moves the oldest to 1, and Accept or
 * Refuse sets 2 or 3; RequeueTaken turns 1 back into 0. Boards and ranks are worked out from the
 * rows of status 2 at each read, so there is no second table to keep in step. The public methods
 * hold the lock for their whole length because they share one connection.
 */
#include "server/SqliteRunStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <stdexcept>

namespace Server {

namespace {

// IF NOT EXISTS lets this run at each start, but a table that is already there stays as it is: a
// column changed here does not reach an existing file. runs_queue serves the search for the oldest
// waiting run, runs_board the board queries. Nonces are unique per player, so two players may use
// the same one.
constexpr const char* schema = R"(
CREATE TABLE IF NOT EXISTS players(
  key TEXT PRIMARY KEY, name TEXT, first_seen_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS runs(
  id TEXT PRIMARY KEY, player TEXT NOT NULL, board TEXT NOT NULL, simulation TEXT NOT NULL,
  replay BLOB NOT NULL, continues INTEGER NOT NULL, submitted_ms INTEGER NOT NULL,
  status INTEGER NOT NULL, reason TEXT NOT NULL DEFAULT '', distance REAL NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS runs_queue ON runs(status, submitted_ms);
CREATE INDEX IF NOT EXISTS runs_board ON runs(board, status, player, distance);
CREATE TABLE IF NOT EXISTS nonces(
  player TEXT NOT NULL, nonce TEXT NOT NULL, seen_ms INTEGER NOT NULL, PRIMARY KEY(player, nonce));
CREATE INDEX IF NOT EXISTS nonces_age ON nonces(seen_ms);
CREATE TABLE IF NOT EXISTS events(
  id INTEGER PRIMARY KEY, player TEXT NOT NULL, received_ms INTEGER NOT NULL, batch TEXT NOT NULL);
)";

// Each player's best accepted run on a board, placed: ties share a rank, the earlier run comes first.
constexpr const char* rankedBoard = R"(
WITH best AS (
  SELECT id, player, distance, continues, submitted_ms,
         ROW_NUMBER() OVER (PARTITION BY player ORDER BY distance DESC, submitted_ms) AS n
  FROM runs WHERE board = ?1 AND status = 2),
ranked AS (
  SELECT id, player, distance, continues, RANK() OVER (ORDER BY distance DESC) AS rank,
         ROW_NUMBER() OVER (ORDER BY distance DESC, submitted_ms) AS place
  FROM best WHERE n = 1)
SELECT ranked.rank, ranked.player, IFNULL(players.name, ''), ranked.distance, ranked.continues, ranked.id,
       ranked.place
FROM ranked LEFT JOIN players ON players.key = ranked.player
)";

}  // namespace

// A prepared statement, its values bound by position, finalized when it goes.
class SqliteRunStore::Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(fmt::format("store: {}", sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Positions count from 1. SQLite copies the text, and returning the Statement lets binds and
    // the step chain on a temporary, which is finalized at the end of the expression.
    Statement& Bind(int at, const std::string& text) {
        sqlite3_bind_text(statement_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int at, const std::string& bytes) {
        sqlite3_bind_blob(statement_, at, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // A plain int would match this overload and the double one equally and not compile, so callers
    // widen it first.
    Statement& Bind(int at, std::int64_t value) {
        sqlite3_bind_int64(statement_, at, value);
        return *this;
    }
    Statement& Bind(int at, double value) {
        sqlite3_bind_double(statement_, at, value);
        return *this;
    }
    // True while there is a row; throws on an error.
    bool Step() {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        throw std::runtime_error(fmt::format("store: {}", sqlite3_errmsg(db_)));
    }
    // False when a unique key refused the row.
    bool StepUnique() {
        // Only a clash on a primary key counts as a duplicate; any other failure, such as a NULL
        // in a NOT NULL column, throws.
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_DONE) return true;
        if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY) return false;
        throw std::runtime_error(fmt::format("store: {}", sqlite3_errmsg(db_)));
    }
    [[nodiscard]] std::string Text(int column) const {
        // Serves blobs too, as for the replay in TakeJob: the length comes from SQLite, so zero
        // bytes are kept. NULL gives an empty string.
        const auto* text = sqlite3_column_blob(statement_, column);
        return text == nullptr
                   ? std::string()
                   : std::string(static_cast<const char*>(text),
                                 static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }
    [[nodiscard]] std::int64_t Integer(int column) const { return sqlite3_column_int64(statement_, column); }
    [[nodiscard]] double Real(int column) const { return sqlite3_column_double(statement_, column); }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

SqliteRunStore::SqliteRunStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error(fmt::format("{}: {}", file.string(), reason));
    }
    sqlite3_busy_timeout(db_, 5000);
    try {
        // WAL mode is remembered in the file, but the other two settings belong to the connection
        // and are needed at each open.
        Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
        Execute(schema);
    } catch (const std::runtime_error& error) {
        // No destructor runs after a throw from here, so the connection is closed by hand.
        sqlite3_close(db_);
        throw std::runtime_error(fmt::format("{}: {}", file.string(), error.what()));
    }
}

SqliteRunStore::~SqliteRunStore() {
    sqlite3_close(db_);
}

void SqliteRunStore::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string reason = message != nullptr ? message : "failed";
        sqlite3_free(message);
        throw std::runtime_error(reason);
    }
}

bool SqliteRunStore::TakeNonce(const std::string& playerKey, const std::string& nonce, std::int64_t nowMs,
                               std::int64_t forgetBeforeMs) {
    const std::lock_guard<std::mutex> hold(lock_);
    // The cut is strict: with forgetBeforeMs at 1000, a nonce seen at 999 goes and one seen at
    // 1000 stays.
    Statement(db_, "DELETE FROM nonces WHERE seen_ms < ?1").Bind(1, forgetBeforeMs).Step();
    // The primary key does the check, with no separate lookup: a nonce still kept for this player
    // fails to insert and gives false.
    return Statement(db_, "INSERT INTO nonces(player, nonce, seen_ms) VALUES(?1, ?2, ?3)")
        .Bind(1, playerKey)
        .Bind(2, nonce)
        .Bind(3, nowMs)
        .StepUnique();
}

void SqliteRunStore::SeePlayer(const std::string& playerKey, std::int64_t nowMs) {
    const std::lock_guard<std::mutex> hold(lock_);
    // A known player's row is left alone, so first_seen_ms keeps the earliest call's time.
    Statement(db_, "INSERT OR IGNORE INTO players(key, first_seen_ms) VALUES(?1, ?2)")
        .Bind(1, playerKey)
        .Bind(2, nowMs)
        .Step();
}

void SqliteRunStore::SetName(const std::string& playerKey, const std::string& name) {
    const std::lock_guard<std::mutex> hold(lock_);
    // Without a row for the player this changes nothing, so SeePlayer has to come first.
    Statement(db_, "UPDATE players SET name = ?2 WHERE key = ?1").Bind(1, playerKey).Bind(2, name).Step();
}

bool SqliteRunStore::AddRun(const NewRun& run) {
    const std::lock_guard<std::mutex> hold(lock_);
    // Status 0 puts the run in the queue. An id already stored gives false and leaves the earlier
    // run untouched.
    return Statement(
               db_,
               "INSERT INTO runs(id, player, board, simulation, replay, continues, submitted_ms, status) "
               "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, 0)")
        .Bind(1, run.id)
        .Bind(2, run.playerKey)
        .Bind(3, run.board)
        .Bind(4, run.simulation)
        .BindBlob(5, run.replay)
        .Bind(6, std::int64_t{run.continues})
        .Bind(7, run.submittedMs)
        .StepUnique();
}

std::optional<RunStore::Run> SqliteRunStore::FindRun(const std::string& id) {
    const std::lock_guard<std::mutex> hold(lock_);
    Statement find(db_,
                   "SELECT id, player, board, status, reason, distance, continues FROM runs WHERE id = ?1");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    // Columns count from 0, unlike bound values, and follow the order of the SELECT.
    return Run{find.Text(0),
               find.Text(1),
               find.Text(2),
               static_cast<Status>(find.Integer(3)),
               find.Text(4),
               find.Real(5),
               static_cast<int>(find.Integer(6))};
}

std::optional<RunStore::Job> SqliteRunStore::TakeJob() {
    const std::lock_guard<std::mutex> hold(lock_);
    // Choosing and marking are one statement, so two processes on the same file cannot take the
    // same run.
    Statement take(db_,
                   "UPDATE runs SET status = 1 WHERE id = (SELECT id FROM runs WHERE status = 0 "
                   "ORDER BY submitted_ms LIMIT 1) RETURNING id, replay");
    if (!take.Step()) return std::nullopt;
    Job job{take.Text(0), take.Text(1)};
    // The job is already copied out. Stepping on to SQLITE_DONE finishes the update, so an error
    // at its end throws here instead of being lost in the finalize.
    while (take.Step()) {
    }
    return job;
}

void SqliteRunStore::Accept(const std::string& id, double distance) {
    const std::lock_guard<std::mutex> hold(lock_);
    // From here on the run counts for its board. An unknown id changes nothing, and the run's
    // earlier status is not checked.
    Statement(db_, "UPDATE runs SET status = 2, distance = ?2 WHERE id = ?1")
        .Bind(1, id)
        .Bind(2, distance)
        .Step();
}

void SqliteRunStore::Refuse(const std::string& id, const std::string& reason) {
    const std::lock_guard<std::mutex> hold(lock_);
    Statement(db_, "UPDATE runs SET status = 3, reason = ?2 WHERE id = ?1")
        .Bind(1, id)
        .Bind(2, reason)
        .Step();
}

void SqliteRunStore::RequeueTaken() {
    const std::lock_guard<std::mutex> hold(lock_);
    // This takes back all taken runs, whoever holds them, so it must not be called while one is
    // being verified, or that run is handed out twice. submitted_ms is unchanged, so they regain
    // their place in the queue.
    Execute("UPDATE runs SET status = 0 WHERE status = 1");
}

RunStore::Board SqliteRunStore::BoardOf(const std::string& board, int limit, const std::string& aroundPlayer,
                                        int reach) {
    const std::lock_guard<std::mutex> hold(lock_);
    Board result;
    Statement count(db_, "SELECT COUNT(DISTINCT player) FROM runs WHERE board = ?1 AND status = 2");
    count.Bind(1, board);
    // This counts players, not runs: five accepted runs of one player add 1.
    if (count.Step()) result.total = static_cast<int>(count.Integer(0));
    const auto rowOf = [](const Statement& row) {
        return BoardRow{static_cast<int>(row.Integer(0)), row.Text(1), row.Text(2), row.Real(3),
                        static_cast<int>(row.Integer(4)), row.Text(5)};
    };
    // The cut is by place, not rank, so ties cannot exceed the limit. Best distances of 500, 500
    // and 300 have ranks 1, 1, 3 and places 1, 2, 3; a limit of 1 gives the earlier 500 alone.
    Statement top(db_, std::string(rankedBoard) + " WHERE ranked.place <= ?2 ORDER BY ranked.place");
    top.Bind(1, board).Bind(2, std::int64_t{limit});
    while (top.Step()) result.top.push_back(rowOf(top));
    if (aroundPlayer.empty()) return result;
    // At place 10 with a reach of 2 this gives places 8 to 12, and at place 1 places 1 to 3. A
    // player with no accepted run makes the subquery empty, and the join then yields no rows.
    Statement around(db_, std::string(rankedBoard) +
                              " , (SELECT place AS own FROM ranked WHERE player = ?2) "
                              "WHERE ranked.place BETWEEN own - ?3 AND own + ?3 ORDER BY ranked.place");
    around.Bind(1, board).Bind(2, aroundPlayer).Bind(3, std::int64_t{reach});
    while (around.Step()) result.around.push_back(rowOf(around));
    return result;
}

std::pair<int, int> SqliteRunStore::RankOf(const std::string& board, const std::string& playerKey,
                                           double distance) {
    const std::lock_guard<std::mutex> hold(lock_);
    // The rank is one more than the number of other players with a longer accepted run. If the
    // others' bests are 500 and 400, a distance of 400 ranks 2, sharing the tie. The player's own
    // runs are left out, so a longer one of theirs does not lower the rank. An empty board gives
    // rank 1 of 0.
    Statement rank(db_,
                   "SELECT COUNT(DISTINCT player) FILTER (WHERE player <> ?2 AND distance > ?3), "
                   "COUNT(DISTINCT player) FROM runs WHERE board = ?1 AND status = 2");
    rank.Bind(1, board).Bind(2, playerKey).Bind(3, distance);
    if (!rank.Step()) return {1, 0};
    return {static_cast<int>(rank.Integer(0)) + 1, static_cast<int>(rank.Integer(1))};
}

void SqliteRunStore::AddEvents(const std::string& playerKey, std::int64_t nowMs, const std::string& batch) {
    const std::lock_guard<std::mutex> hold(lock_);
    Statement(db_, "INSERT INTO events(player, received_ms, batch) VALUES(?1, ?2, ?3)")
        .Bind(1, playerKey)
        .Bind(2, nowMs)
        .Bind(3, batch)
        .Step();
}

long SqliteRunStore::CountRuns() {
    const std::lock_guard<std::mutex> hold(lock_);
    Statement count(db_, "SELECT COUNT(*) FROM runs");
    return count.Step() ? static_cast<long>(count.Integer(0)) : 0;
}

long SqliteRunStore::CountEvents() {
    const std::lock_guard<std::mutex> hold(lock_);
    // A row is one batch, however many events it holds.
    Statement count(db_, "SELECT COUNT(*) FROM events");
    return count.Step() ? static_cast<long>(count.Integer(0)) : 0;
}

}  // namespace Server
