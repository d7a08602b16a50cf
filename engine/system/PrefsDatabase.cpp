#include "engine/system/PrefsDatabase.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/system/InputGates.h"

namespace Engine {

namespace {

constexpr int kindInt = 0;
constexpr int kindFloat = 1;
constexpr int kindString = 2;
// Another program holding the store's lock makes a save fail at once rather than hold up a frame; the
// changes stay in memory and the next save tries again.
constexpr int busyTimeoutMilliseconds = 5;
// Stored text in a log line is cut to this many characters.
constexpr std::size_t loggedKeyLength = 60;

constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)), "
    "value NOT NULL) WITHOUT ROWID";

constexpr std::string_view owner = "prefs";
constexpr std::string_view keptInMemory = "settings stay in memory only";

std::string Message(sqlite3* connection) {
    return sqlite3_errmsg(connection);
}

std::optional<PrefValue> ReadValue(sqlite3_stmt* row) {
    const int type = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int(row, 1)) {
        case kindInt: {
            if (type != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 number = sqlite3_column_int64(row, 2);
            if (number < INT_MIN || number > INT_MAX) return std::nullopt;
            return PrefValue(static_cast<int>(number));
        }
        case kindFloat: {
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
            // 1e999 reads as infinity, and a double beyond the float range would become one: an
            // unbeatable record. Such an entry is unreadable, not a figure.
            const double number = sqlite3_column_double(row, 2);
            if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) return std::nullopt;
            return PrefValue(static_cast<float>(number));
        }
        case kindString: {
            if (type != SQLITE_TEXT) return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            return PrefValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
        }
        default:
            return std::nullopt;
    }
}

std::string ReadKey(sqlite3_stmt* row) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
}

bool FitsInt(std::size_t size) {
    return size <= static_cast<std::size_t>(INT_MAX);
}

}  // namespace

PrefsDatabase::PrefsDatabase(sqlite3* connection, std::filesystem::path file)
    : connection_(connection), file_(std::move(file)) {}

PrefsDatabase::~PrefsDatabase() {
    // Statements first: the connection only closes once nothing refers to it.
    select_.reset();
    upsert_.reset();
    selectOne_.reset();
    remove_.reset();
    clear_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    sqlite3_close(connection_);
}

PrefsDatabase::Opened PrefsDatabase::Open(const std::filesystem::path& file, std::string_view whatNext) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // SQLite would block forever reading a FIFO, and has no business writing into a device.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return {nullptr, {}, "it is not a regular file"};
    const bool wasEmpty = std::filesystem::exists(status) && std::filesystem::file_size(file, error) == 0;
    Attempt attempt = Connect(file);
    if (attempt.health == Health::Unusable && std::filesystem::exists(status)) {
        attempt.opened.entries = ReadUntouched(file);
    }
    if (attempt.health == Health::Ready && wasEmpty && attempt.opened.entries.empty()) {
        Log::Warning("prefs: " + file.string() +
                     " was an empty file (0 bytes), with no saved settings in it; " + std::string(whatNext));
    }
    if (attempt.health != Health::Damaged) return std::move(attempt.opened);
    const SqliteFile::Wording wording{owner, keptInMemory, whatNext};
    if (auto failed = SqliteFile::SetAside(file, attempt.opened.error, wording))
        return {nullptr, {}, *failed};
    attempt = Connect(file);
    if (attempt.health == Health::Damaged)
        attempt.opened.error = "a fresh store could not be made: " + attempt.opened.error;
    return std::move(attempt.opened);
}

PrefsDatabase::Attempt PrefsDatabase::Connect(const std::filesystem::path& file) {
    sqlite3* connection = nullptr;
    const int openCode =
        sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (openCode != SQLITE_OK) {
        std::string error = connection != nullptr ? Message(connection) : sqlite3_errstr(openCode);
        sqlite3_close(connection);
        return {{nullptr, {}, error},
                SqliteFile::IsDamageCode(openCode) ? Health::Damaged : Health::Unusable};
    }
    // Owned from here, so every early return closes it. A damaged file must not be checkpointed
    // into while closing, hence no checkpoint on close until the file has proved to be ours.
    std::unique_ptr<PrefsDatabase> database(new PrefsDatabase(connection, file));
    sqlite3_extended_result_codes(connection, 1);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(connection, busyTimeoutMilliseconds);

    PrefEntries entries;
    std::optional<Problem> problem = database->Check();
    if (!problem) problem = database->ReadExisting(entries);
    if (!problem) problem = database->PrepareForWriting();
    if (problem) return {{nullptr, {}, std::move(problem->reason)}, problem->health};
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {{std::move(database), std::move(entries), {}}, Health::Ready};
}

// A full disk cannot even take the shared-memory file a write-ahead store needs for reading, so the
// file is read as immutable: no lock, no -shm, and a -wal left by a killed process is not replayed.
PrefEntries PrefsDatabase::ReadUntouched(const std::filesystem::path& file) {
    sqlite3* connection = nullptr;
    const int openCode = sqlite3_open_v2((SqliteFile::FileUri(file) + "?immutable=1").c_str(), &connection,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    PrefsDatabase database(connection, file);
    PrefEntries entries;
    if (openCode != SQLITE_OK || database.Check() || database.ReadExisting(entries)) return {};
    return entries;
}

std::optional<PrefsDatabase::Problem> PrefsDatabase::Check() {
    std::string fault;
    // Rows another program wrote against the table's rules are skipped when reading, not damage.
    if (int code = SqliteFile::QuickCheck(connection_, fault, SqliteFile::RowFaults::Sound);
        code != SQLITE_OK)
        return FromCode(code);
    if (fault.empty()) return std::nullopt;
    return Problem{Health::Damaged, fault};
}

// Reads before anything is written, so a file that turns out not to be ours is set aside untouched.
std::optional<PrefsDatabase::Problem> PrefsDatabase::ReadExisting(PrefEntries& entries) {
    std::string objects;
    std::string tables;
    if (int code = SqliteFile::RunConstant(connection_, "SELECT count(*) FROM sqlite_schema", &objects);
        code != SQLITE_OK) {
        return FromCode(code);
    }
    if (int code = SqliteFile::RunConstant(
            connection_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
            &tables);
        code != SQLITE_OK) {
        return FromCode(code);
    }
    if (tables == "0") return objects == "0" ? std::nullopt : std::optional(NotOurs());

    int code = SQLITE_OK;
    select_ = SqliteFile::Prepare(connection_, "SELECT key, kind, value FROM prefs", code);
    if ((code & 0xff) == SQLITE_ERROR) return NotOurs();
    if (code != SQLITE_OK) return FromCode(code);
    std::vector<std::string> skipped;
    while ((code = sqlite3_step(select_.get())) == SQLITE_ROW) {
        if (auto value = ReadValue(select_.get())) {
            entries.insert_or_assign(ReadKey(select_.get()), std::move(*value));
        } else {
            skipped.push_back(ReadKey(select_.get()));
        }
    }
    sqlite3_reset(select_.get());
    if (code != SQLITE_DONE) return FromCode(code);
    if (!skipped.empty()) ReportSkipped(skipped);
    return std::nullopt;
}

std::optional<PrefsDatabase::Problem> PrefsDatabase::PrepareForWriting() {
    std::string journalMode;
    if (int code = SqliteFile::UseWriteAheadLog(connection_, journalMode); code != SQLITE_OK)
        return FromCode(code);
    if (journalMode != "wal") {
        Log::Warning("prefs: " + file_.string() + " cannot use write-ahead logging; using journal mode " +
                     journalMode);
    }
    if (int code = SqliteFile::RunConstant(connection_, createTable); code != SQLITE_OK)
        return FromCode(code);
    const std::pair<SqliteStatement*, const char*> statements[] = {
        {&upsert_,
         "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&selectOne_, "SELECT key, kind, value FROM prefs WHERE key = ?1"},
        {&remove_, "DELETE FROM prefs WHERE key = ?1"},
        {&clear_, "DELETE FROM prefs"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : statements) {
        int code = SQLITE_OK;
        *statement = SqliteFile::Prepare(connection_, sql, code);
        if (code != SQLITE_OK) return FromCode(code);
    }
    return std::nullopt;
}

// Keys come from the file, so they are escaped and cut before they reach the log.
void PrefsDatabase::ReportSkipped(const std::vector<std::string>& keys) const {
    constexpr std::size_t named = 3;
    std::string list;
    for (std::size_t i = 0; i < keys.size() && i < named; ++i) {
        list += (i > 0 ? ", \"" : "\"") + InputGates::PrintableForLog(keys[i], loggedKeyLength) + "\"";
    }
    if (keys.size() > named) list += " and " + std::to_string(keys.size() - named) + " more";
    Log::Warning("prefs: skipped " + std::to_string(keys.size()) + " unreadable " +
                 (keys.size() == 1 ? "entry" : "entries") + " in " + file_.string() + " (" + list +
                 "); the other settings are kept");
}

PrefsDatabase::Problem PrefsDatabase::FromCode(int code) const {
    return {SqliteFile::IsDamageCode(code) ? Health::Damaged : Health::Unusable, Message(connection_)};
}

PrefsDatabase::Problem PrefsDatabase::NotOurs() const {
    return {Health::Damaged, "a database without a valid preference table"};
}

std::optional<std::string> PrefsDatabase::Write(bool clearFirst, const std::vector<PrefChange>& changes) {
    lastBusy_ = false;
    if (!Run(begin_.get())) return FailTransaction();
    if (clearFirst && !Run(clear_.get())) return FailTransaction();
    for (const PrefChange& change : changes) {
        if (!WriteChange(change)) return FailTransaction();
    }
    if (!Run(commit_.get())) return FailTransaction();
    return std::nullopt;
}

std::optional<PrefValue> PrefsDatabase::Stored(std::string_view key) {
    if (!FitsInt(key.size())) return std::nullopt;
    sqlite3_stmt* select = selectOne_.get();
    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), nullptr);
    std::optional<PrefValue> value;
    if (sqlite3_step(select) == SQLITE_ROW) value = ReadValue(select);
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    return value;
}

bool PrefsDatabase::FileIsGone() const {
    int moved = 0;
    return sqlite3_file_control(connection_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

bool PrefsDatabase::WriteChange(const PrefChange& change) {
    if (!FitsInt(change.key.size())) {
        lastError_ = "key too long";
        return false;
    }
    const int keySize = static_cast<int>(change.key.size());
    // Bound without copying: the key and value outlive the step, and Run clears the bindings.
    if (change.value == nullptr) {
        sqlite3_bind_text(remove_.get(), 1, change.key.data(), keySize, nullptr);
        return Run(remove_.get());
    }
    // Read under the transaction's write lock, so no other game writes between the read and the write.
    std::optional<PrefValue> merged;
    if (change.merge) {
        if (std::optional<PrefValue> stored = Stored(change.key)) merged = change.merge(*stored);
    }
    const PrefValue* value = merged ? &*merged : change.value;
    sqlite3_stmt* upsert = upsert_.get();
    sqlite3_bind_text(upsert, 1, change.key.data(), keySize, nullptr);
    if (const int* number = std::get_if<int>(value)) {
        sqlite3_bind_int(upsert, 2, kindInt);
        sqlite3_bind_int(upsert, 3, *number);
    } else if (const float* real = std::get_if<float>(value)) {
        sqlite3_bind_int(upsert, 2, kindFloat);
        sqlite3_bind_double(upsert, 3, static_cast<double>(*real));
    } else {
        const std::string& text = std::get<std::string>(*value);
        if (!FitsInt(text.size())) {
            sqlite3_clear_bindings(upsert);
            lastError_ = "value too long";
            return false;
        }
        sqlite3_bind_int(upsert, 2, kindString);
        sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), nullptr);
    }
    return Run(upsert);
}

bool PrefsDatabase::Run(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE && code != SQLITE_ROW) {
        lastError_ = Message(connection_);
        lastBusy_ = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE || code == SQLITE_ROW;
}

std::string PrefsDatabase::FailTransaction() {
    std::string error = lastError_;
    // SQLite may already have rolled back on a full disk or I/O error.
    if (sqlite3_get_autocommit(connection_) == 0) (void)Run(rollback_.get());
    return error;
}

}  // namespace Engine
