#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/system/SqliteFile.h"

namespace Engine {

using PrefValue = std::variant<int, float, std::string>;
using PrefEntries = std::map<std::string, PrefValue, std::less<>>;

// What to write when the file already holds a readable value for the key (another game's record or
// count): made from that value, inside the write's transaction.
using PrefMerge = std::function<PrefValue(const PrefValue& stored)>;

// One key to write: the new value, or null to delete the key.
struct PrefChange {
    std::string_view key;
    const PrefValue* value;
    // Empty: `value` overwrites whatever the file holds.
    PrefMerge merge;
};

// The preference store's SQLite file: opened with a health check, written in single transactions.
// A damaged file is closed and renamed aside (with its -wal and -shm files) before a fresh one is made.
class PrefsDatabase {
public:
    struct Opened {
        std::unique_ptr<PrefsDatabase> database;  // null when the file cannot be used now
        PrefEntries entries;  // also when `database` is null, if the file could still be read
        std::string error;    // why `database` is null
    };

    // `whatNext` ends the log line of a file set aside or found empty: what the game does instead.
    static Opened Open(const std::filesystem::path& file, std::string_view whatNext);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // One transaction: everything cleared first when asked, then each change. Returns the error on
    // failure, in which case nothing of it reached the file.
    [[nodiscard]] std::optional<std::string> Write(bool clearFirst, const std::vector<PrefChange>& changes);
    // The value the file holds for `key` now, if it holds a readable one.
    [[nodiscard]] std::optional<PrefValue> Stored(std::string_view key);
    // Whether the last failed Write met another program's lock rather than a fault of the file.
    [[nodiscard]] bool WasBusy() const { return lastBusy_; }
    // Whether the open file no longer sits at its path (deleted, or replaced by another file). SQLite
    // goes on writing to an unlinked file and reports success, so only this tells the writes are lost.
    [[nodiscard]] bool FileIsGone() const;

private:
    enum class Health { Ready, Damaged, Unusable };
    struct Attempt {
        Opened opened;
        Health health = Health::Ready;
    };

    struct Problem {
        Health health;
        std::string reason;
    };

    PrefsDatabase(sqlite3* connection, std::filesystem::path file);
    static Attempt Connect(const std::filesystem::path& file);
    // The entries of a healthy file that cannot be opened for writing, read without touching it.
    static PrefEntries ReadUntouched(const std::filesystem::path& file);
    [[nodiscard]] std::optional<Problem> Check();
    [[nodiscard]] std::optional<Problem> ReadExisting(PrefEntries& entries);
    [[nodiscard]] std::optional<Problem> PrepareForWriting();
    void ReportSkipped(const std::vector<std::string>& keys) const;
    [[nodiscard]] Problem FromCode(int code) const;
    [[nodiscard]] Problem NotOurs() const;
    [[nodiscard]] bool Run(sqlite3_stmt* statement);
    [[nodiscard]] bool WriteChange(const PrefChange& change);
    [[nodiscard]] std::string FailTransaction();

    sqlite3* connection_;
    std::filesystem::path file_;
    std::string lastError_;
    bool lastBusy_ = false;
    SqliteStatement select_;
    SqliteStatement upsert_;
    SqliteStatement selectOne_;
    SqliteStatement remove_;
    SqliteStatement clear_;
    SqliteStatement begin_;
    SqliteStatement commit_;
    SqliteStatement rollback_;
};

}  // namespace Engine
