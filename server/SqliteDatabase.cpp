/*
 * Runs SQL on one SQLite connection, one transaction at a time. Transact takes the lock, begins
 * and hands the work a Session, which prepares, binds, steps and finalizes a Statement for each
 * call. When the work returns, the transaction commits; when it throws, it is rolled back and the
 * exception goes on to the caller. A Session only borrows the connection, so it must not be kept
 * after the work ends.
 */
#include "server/SqliteDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cctype>
#include <stdexcept>

namespace Server {

namespace {

// SQLite numbers its values ?1, ?2, ...: the store's $1, $2, ... become those.
std::string Numbered(const std::string& sql) {
    // The digits stay as they are, so $12 becomes ?12, and a value used twice in a statement is
    // still bound once.
    std::string out = sql;
    for (std::size_t at = 0; at + 1 < out.size(); ++at) {
        if (out[at] == '$' && std::isdigit(static_cast<unsigned char>(out[at + 1]))) out[at] = '?';
    }
    return out;
}

}  // namespace

class SqliteDatabase::Session final : public SqlSession {
public:
    explicit Session(sqlite3* db) : db_(db) {}

    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& values) override {
        Statement statement(db_, sql, values);
        std::vector<SqlRow> rows;
        while (statement.Step()) rows.push_back(statement.Row());
        return rows;
    }
    // Any rows are stepped over, since the statement is finished only at SQLITE_DONE. The result
    // is the row count of the latest INSERT, UPDATE or DELETE; an UPDATE that matches nothing
    // gives 0.
    long Execute(const std::string& sql, const std::vector<SqlValue>& values) override {
        Statement statement(db_, sql, values);
        while (statement.Step()) {
        }
        return sqlite3_changes(db_);
    }

private:
    // A prepared statement with its values bound, finalized when it goes.
    class Statement {
    public:
        Statement(sqlite3* db, const std::string& sql, const std::vector<SqlValue>& values) : db_(db) {
            // A failed prepare leaves the handle null, so nothing leaks although the destructor
            // will not run.
            if (sqlite3_prepare_v2(db, Numbered(sql).c_str(), -1, &statement_, nullptr) != SQLITE_OK)
                throw std::runtime_error(fmt::format("store: {}", sqlite3_errmsg(db)));
            // SQLite counts parameters from 1 and the vector from 0, so values[0] is $1.
            for (std::size_t i = 0; i < values.size(); ++i) Bind(static_cast<int>(i) + 1, values[i]);
        }
        ~Statement() { sqlite3_finalize(statement_); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        // True while there is a row; throws on an error.
        bool Step() {
            const int result = sqlite3_step(statement_);
            if (result == SQLITE_ROW) return true;
            if (result == SQLITE_DONE) return false;
            throw std::runtime_error(fmt::format("store: {}", sqlite3_errmsg(db_)));
        }
        [[nodiscard]] SqlRow Row() const {
            SqlRow row;
            const int columns = sqlite3_column_count(statement_);
            for (int column = 0; column < columns; ++column) row.push_back(Value(column));
            return row;
        }

    private:
        // Text and blobs go in with their length, so zero bytes inside them survive, and
        // SQLITE_TRANSIENT makes SQLite take its own copy. A std::monostate reaches the last
        // branch and becomes NULL.
        void Bind(int at, const SqlValue& value) {
            if (const auto* integer = std::get_if<std::int64_t>(&value))
                sqlite3_bind_int64(statement_, at, *integer);
            else if (const auto* real = std::get_if<double>(&value))
                sqlite3_bind_double(statement_, at, *real);
            else if (const auto* text = std::get_if<std::string>(&value))
                sqlite3_bind_text(statement_, at, text->data(), static_cast<int>(text->size()),
                                  SQLITE_TRANSIENT);
            else if (const auto* bytes = std::get_if<SqlBytes>(&value))
                sqlite3_bind_blob(statement_, at, bytes->bytes.data(), static_cast<int>(bytes->bytes.size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement_, at);
        }
        [[nodiscard]] SqlValue Value(int column) const {
            switch (sqlite3_column_type(statement_, column)) {
                case SQLITE_INTEGER:
                    return std::int64_t{sqlite3_column_int64(statement_, column)};
                case SQLITE_FLOAT:
                    return sqlite3_column_double(statement_, column);
                case SQLITE_NULL:
                    return std::monostate{};
                default:
                    break;
            }
            // Text and blobs are both read as raw bytes. SQLite gives a null pointer for an empty
            // blob, which becomes an empty string here.
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
            std::string bytes(
                data == nullptr
                    ? ""
                    : std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))));
            if (sqlite3_column_type(statement_, column) == SQLITE_BLOB) return SqlBytes{std::move(bytes)};
            return bytes;
        }

        sqlite3* db_;
        sqlite3_stmt* statement_ = nullptr;
    };

    sqlite3* db_;
};

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close. A failed open
        // can still leave a handle that has to be closed.
        const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error(fmt::format("{}: {}", file.string(), reason));
    }
    // Other server processes on the same file hold its write lock for a transaction's length at most.
    sqlite3_busy_timeout(db_, 10000);
    try {
        Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    } catch (const std::runtime_error& error) {
        // The destructor does not run when the constructor throws, so the connection is closed
        // here.
        sqlite3_close(db_);
        throw std::runtime_error(fmt::format("{}: {}", file.string(), error.what()));
    }
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(db_);
}

const SqlDialect& SqliteDatabase::Dialect() const {
    static constexpr SqlDialect dialect{"BLOB", "INTEGER PRIMARY KEY", "", "", ""};
    return dialect;
}

void SqliteDatabase::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string reason = message != nullptr ? message : "failed";
        sqlite3_free(message);
        throw std::runtime_error(fmt::format("store: {}", reason));
    }
}

// The mutex is not recursive: work must not call Transact on the same database.
void SqliteDatabase::Transact(Access access, const std::function<void(SqlSession&)>& work) {
    const std::lock_guard<std::mutex> hold(lock_);
    // This stands outside the try because a failed BEGIN leaves no transaction to roll back.
    Execute(access == Access::Write ? "BEGIN IMMEDIATE" : "BEGIN");
    try {
        Session session(db_);
        work(session);
        Execute("COMMIT");
    } catch (...) {
        // The result is ignored so that the caller gets the first error, not one from the
        // rollback.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace Server
