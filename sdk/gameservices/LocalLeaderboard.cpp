/*
 * Keeps runs in one SQLite table and reads the standings from it. Submit and Summary both begin
 * with Connect, which opens the file when no connection is held, so an open that failed is tried
 * again at the next call. TryConnect checks the file before changing it, then brings the table,
 * its indexes and the prepared statements up to date; a file it finds damaged is set aside by
 * Connect and a new one opened in its place. After their work both calls go through
 * ReleaseHeldLock, which closes a connection that would otherwise keep its lock.
 */
#include "sdk/gameservices/LocalLeaderboard.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/system/InputGates.h"
#include "sdk/gameservices/LeaderboardQueries.h"

namespace Platform {

namespace {

// Rows are named by the run's random id: two games on one folder never write the same row.
constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS runs ("
    "run_id TEXT PRIMARY KEY NOT NULL, "
    "started INTEGER NOT NULL, "
    "score INTEGER NOT NULL, "
    "context TEXT NOT NULL)";

// Older files named each row by its start; the rows move to ids made from that start, as
// LegacyRunId makes them, in one transaction (a second game waits, then finds it done).
constexpr const char* migrateStartKeyedRows =
    "CREATE TABLE runs_by_id ("
    "run_id TEXT PRIMARY KEY NOT NULL, started INTEGER NOT NULL, score INTEGER NOT NULL, "
    "context TEXT NOT NULL); "
    "INSERT OR IGNORE INTO runs_by_id SELECT printf('%032x', started), started, score, context FROM runs; "
    "DROP TABLE runs; "
    "ALTER TABLE runs_by_id RENAME TO runs";

const Engine::SqliteFile::Wording wording{"leaderboard", "runs are not kept until it is moved",
                                          "starting an empty leaderboard"};

// Returns a copy, because SQLite owns the text and may overwrite it at the next call on the
// connection.
std::string Message(sqlite3* connection) {
    return sqlite3_errmsg(connection);
}

// The id of a run known only by its start: its start in 32 hex digits (no random id is ever likely
// to start with 64 zero bits).
std::string LegacyRunId(std::int64_t startedMs) {
    // The cast keeps a minus sign out of the id, so a negative start gives the digits of its
    // 64-bit pattern. A start of 255 gives 30 zeros and then "ff".
    return fmt::format("{:032x}", static_cast<std::uint64_t>(startedMs));
}

}  // namespace

// A file that cannot be opened does not fail the construction: the error stays in `connectError_`,
// and the next Submit or Summary tries again.
LocalLeaderboard::LocalLeaderboard(std::filesystem::path file, int busyTimeoutMs, bool reportsFailures)
    : file_(std::move(file)), busyTimeoutMs_(busyTimeoutMs), reportsFailures_(reportsFailures) {
    Connect();
    ReleaseHeldLock();
}

LocalLeaderboard::~LocalLeaderboard() {
    Disconnect();
}

void LocalLeaderboard::Disconnect() {
    // Statements first: the connection only closes once nothing refers to it.
    upsert_.reset();
    best_.reset();
    bestPerContext_.reset();
    bestBetween_.reset();
    recent_.reset();
    sqlite3_close(connection_);
    // Null tells Connect to open the file again, so this serves between uses as well as at the
    // end. Calling it with nothing open does no harm, as SQLite ignores a null connection.
    connection_ = nullptr;
}

bool LocalLeaderboard::Connect() {
    if (connection_ != nullptr) return true;
    bool damaged = false;
    std::optional<std::string> error = TryConnect(damaged);
    // Only damage moves the file away. Other errors, such as a lock that outlasts the timeout,
    // leave it where it is for a later try.
    if (error && damaged) {
        if (auto notMoved = Engine::SqliteFile::SetAside(file_, *error, wording)) {
            connectError_ = *notMoved;
            ReportOnce(*notMoved);
            return false;
        }
        // The second try finds no file under the name and creates one. Its own `damaged` answer is
        // not looked at, so one call sets aside one file at most.
        error = TryConnect(damaged);
    }
    if (error) {
        connectError_ = *error;
        ReportOnce(*error);
        return false;
    }
    return true;
}

// Returns nullopt with the connection ready for use, or the error with everything closed again.
// `damaged` tells Connect whether the file itself is at fault.
std::optional<std::string> LocalLeaderboard::TryConnect(bool& damaged) {
    const int openCode =
        sqlite3_open_v2(file_.c_str(), &connection_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    damaged = Engine::SqliteFile::IsDamageCode(openCode);
    if (openCode != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it holds the fuller
        // message; without one, only the code can be put into words. Either way the text is taken
        // before Disconnect closes the connection.
        std::string error = connection_ != nullptr ? Message(connection_) : sqlite3_errstr(openCode);
        Disconnect();
        return error;
    }
    sqlite3_extended_result_codes(connection_, 1);
    // A damaged file must not be checkpointed into while closing.
    sqlite3_db_config(connection_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Set before the first query, so that the checks below also wait for another program's lock.
    sqlite3_busy_timeout(connection_, busyTimeoutMs_);
    std::string fault;
    // Each step from here on runs only if those before it left `code` at SQLITE_OK and `fault`
    // empty. The order matters: ownership comes before the change of journal mode, which writes to
    // the file, and the migration comes before the indexes, which would be lost with the table it
    // drops, and before the statements, which name the `run_id` column.
    int code = Engine::SqliteFile::QuickCheck(connection_, fault);
    if (code == SQLITE_OK && fault.empty()) code = CheckOwnership(fault);
    if (code == SQLITE_OK && fault.empty()) {
        std::string journalMode;
        code = Engine::SqliteFile::UseWriteAheadLog(connection_, journalMode);
        // Another journal mode still works as a leaderboard, so this is a warning and not an
        // error.
        if (code == SQLITE_OK && journalMode != "wal") {
            Engine::Log::Warning("leaderboard: " + file_.string() +
                                 " cannot use write-ahead logging; using journal mode " + journalMode);
        }
    }
    // Does nothing when a `runs` table exists, even one in the older shape; that one is left for
    // the migration.
    if (code == SQLITE_OK && fault.empty()) code = Engine::SqliteFile::RunConstant(connection_, createTable);
    if (code == SQLITE_OK && fault.empty()) code = MigrateStartKeyedRows();
    if (code == SQLITE_OK && fault.empty())
        code = sqlite3_exec(connection_, LeaderboardQueries::createIndexes, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK && fault.empty()) code = PrepareStatements();
    if (code != SQLITE_OK || !fault.empty()) {
        // A fault counts as damage although SQLite reported no error, so a foreign database is set
        // aside too.
        damaged = !fault.empty() || Engine::SqliteFile::IsDamageCode(code);
        std::string error = fault.empty() ? Message(connection_) : fault;
        Disconnect();
        return error;
    }
    // The file has passed its checks, so closing may checkpoint the log into it again.
    sqlite3_db_config(connection_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    std::string lockingMode;
    Engine::SqliteFile::RunConstant(connection_, "PRAGMA locking_mode", &lockingMode);
    // With any other mode the connection and its prepared statements stay open from one call to
    // the next.
    locksWhileOpen_ = lockingMode == "exclusive";
    return std::nullopt;
}

// The browser's SQLite keeps a connection's lock until it closes (it has no shared memory for the
// write-ahead log), so the standings and the outbox's writer, each with a connection, take turns.
void LocalLeaderboard::ReleaseHeldLock() {
    if (locksWhileOpen_) Disconnect();
}

// Looked at before anything is written, so a file that is not ours is set aside untouched.
int LocalLeaderboard::CheckOwnership(std::string& fault) {
    std::string objects;
    std::string runs;
    int code = Engine::SqliteFile::RunConstant(connection_, "SELECT count(*) FROM sqlite_schema", &objects);
    if (code == SQLITE_OK) {
        code = Engine::SqliteFile::RunConstant(
            connection_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'runs'", &runs);
    }
    // No objects at all means a new or empty file, which is free to take.
    if (code != SQLITE_OK || objects == "0") return code;
    if (runs != "0") {
        // Preparing is enough to check that the columns exist; the statement is never run.
        // `run_id` is left out of the list so that files with rows named by their start still
        // pass.
        Engine::SqliteStatement probe = Engine::SqliteFile::Prepare(
            connection_, "SELECT started, score, context FROM runs LIMIT 0", code);
        // Extended codes are on, so the low byte is compared, which holds the primary code.
        // SQLITE_ERROR here means that the columns do not fit; success and other failures, such as
        // a locked file, go back to the caller as they are.
        if ((code & 0xff) != SQLITE_ERROR) return code;
    }
    fault = "a database without a valid leaderboard table";
    // The code stays SQLITE_OK because the queries worked; `fault` alone carries the refusal.
    return SQLITE_OK;
}

bool LocalLeaderboard::HasRunIds() {
    std::string idColumns;
    Engine::SqliteFile::RunConstant(
        connection_, "SELECT count(*) FROM pragma_table_info('runs') WHERE name = 'run_id'", &idColumns);
    return idColumns != "0";
}

int LocalLeaderboard::MigrateStartKeyedRows() {
    if (HasRunIds()) return SQLITE_OK;
    // IMMEDIATE takes the write lock at once, so nobody can change the table between the second
    // look and the move.
    int code = sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
    // Looked at again under the write lock: another game may have moved the rows meanwhile.
    const bool moved = !HasRunIds();
    if (moved) code = sqlite3_exec(connection_, migrateStartKeyedRows, nullptr, nullptr, nullptr);
    // Also ends the transaction when the other game had moved the rows and there was nothing to
    // do.
    if (code == SQLITE_OK) code = sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
        return code;
    }
    if (moved)
        Engine::Log::Info("leaderboard: the runs in " + Engine::InputGates::PrintableForLog(file_.string()) +
                          " are now named by run id");
    return SQLITE_OK;
}

int LocalLeaderboard::PrepareStatements() {
    // In the upsert ?1 is the start, ?2 the score, ?3 the context and ?4 the id, the numbers
    // Submit binds. A repeated id changes the score alone, and only upwards: with 500 stored, 300
    // leaves 500 and 700 makes it 700.
    const std::pair<Engine::SqliteStatement*, const char*> statements[] = {
        {&upsert_,
         "INSERT INTO runs (run_id, started, score, context) VALUES (?4, ?1, ?2, ?3) "
         "ON CONFLICT (run_id) DO UPDATE SET score = max(score, excluded.score)"},
        {&best_, LeaderboardQueries::best},
        {&bestPerContext_, LeaderboardQueries::bestPerContext},
        {&bestBetween_, LeaderboardQueries::bestBetween},
        {&recent_, LeaderboardQueries::recent},
    };
    for (const auto& [statement, sql] : statements) {
        int code = SQLITE_OK;
        *statement = Engine::SqliteFile::Prepare(connection_, sql, code);
        // Statements prepared so far are released by the Disconnect in TryConnect.
        if (code != SQLITE_OK) return code;
    }
    return SQLITE_OK;
}

void LocalLeaderboard::ReportOnce(const std::string& error) {
    // `failing_` stays set until a Submit succeeds, so repeated failures to open give one line.
    if (failing_ || !reportsFailures_) return;
    failing_ = true;
    // The data folder's name may be as long as the system allows.
    Engine::Log::Error("leaderboard: cannot use " + Engine::InputGates::PrintableForLog(file_.string()) +
                       ": " + error + "; runs are not kept until it can be");
}

std::optional<std::string> LocalLeaderboard::Submit(const LeaderboardScore& run) {
    if (!Connect()) return connectError_;
    sqlite3_stmt* upsert = upsert_.get();
    sqlite3_bind_int64(upsert, 1, run.startedMs);
    sqlite3_bind_int64(upsert, 2, run.score);
    sqlite3_bind_text(upsert, 3, run.context.data(), static_cast<int>(run.context.size()), SQLITE_TRANSIENT);
    const std::string id = run.runId.empty() ? LegacyRunId(run.startedMs) : run.runId;
    sqlite3_bind_text(upsert, 4, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    const int code = sqlite3_step(upsert);
    // Reset and cleared after a failure too, since the same statement serves the next run.
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    // The caller reports it: one line for a kind of failure, not one per run.
    std::optional<std::string> error;
    if (code != SQLITE_DONE)
        error = Message(connection_);
    else
        failing_ = false;
    // Comes after the error text is taken, because it may close the connection that holds it.
    ReleaseHeldLock();
    return error;
}

// Runs a query whose parameters are bound and leaves it ready for the next use. The columns must
// come as score, context, start and id, the order shared by the queries in LeaderboardQueries. If
// a step fails, the rows read before it are still returned.
std::vector<LeaderboardScore> LocalLeaderboard::Read(sqlite3_stmt* query) {
    std::vector<LeaderboardScore> scores;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(query)) == SQLITE_ROW) {
        const auto* context = reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
        const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(query, 3));
        scores.push_back({sqlite3_column_int64(query, 0), context != nullptr ? context : "",
                          sqlite3_column_int64(query, 2), id != nullptr ? id : ""});
    }
    if (code != SQLITE_DONE)
        Engine::Log::Error("leaderboard: reading " + file_.string() + ": " + Message(connection_));
    sqlite3_reset(query);
    sqlite3_clear_bindings(query);
    return scores;
}

LeaderboardSummary LocalLeaderboard::Summary(std::int64_t nowMs) {
    LeaderboardSummary summary;
    if (!Connect()) return summary;
    sqlite3_bind_int64(best_.get(), 1, static_cast<sqlite3_int64>(LeaderboardSummary::bestCount));
    summary.best = Read(best_.get());
    sqlite3_bind_int64(bestPerContext_.get(), 1,
                       static_cast<sqlite3_int64>(LeaderboardSummary::contextCount));
    summary.bestPerContext = Read(bestPerContext_.get());
    const std::int64_t today = LeaderboardSummary::DayStart(nowMs);
    sqlite3_bind_int64(bestBetween_.get(), 1, today);
    // The upper bound is exclusive, so a run started exactly at the next midnight belongs to the
    // next day.
    sqlite3_bind_int64(bestBetween_.get(), 2, today + LeaderboardSummary::dayMs);
    summary.bestToday = Read(bestBetween_.get());
    sqlite3_bind_int64(recent_.get(), 1, static_cast<sqlite3_int64>(LeaderboardSummary::recentCount));
    summary.recent = Read(recent_.get());
    // The query takes the newest first so that its limit drops the oldest; the summary wants the
    // oldest first.
    std::reverse(summary.recent.begin(), summary.recent.end());
    ReleaseHeldLock();
    return summary;
}

}  // namespace Platform
