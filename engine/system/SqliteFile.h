#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

struct SqliteStatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementDeleter>;

// What the game's SQLite files share: the health check on open, setting a damaged file aside with its
// write-ahead files, and the pragmas that make every committed transaction survive a kill.
class SqliteFile {
public:
    // How a file's owner words its log lines about a damaged file: "prefs", "settings stay in memory
    // only", "starting with default settings".
    struct Wording {
        std::string_view owner;
        std::string_view keptInMemory;
        std::string_view freshStart;
    };

    SqliteFile() = delete;

    [[nodiscard]] static bool IsDamageCode(int code);
    [[nodiscard]] static SqliteStatement Prepare(sqlite3* connection, const char* sql, int& code);
    // Runs constant SQL (pragmas, schema) and returns the first column of its first row, if any.
    static int RunConstant(sqlite3* connection, const char* sql, std::string* firstValue = nullptr);
    // Whether rows that break a table's rules (a NULL value, a failed CHECK) make the file damaged, or
    // leave it sound for a reader that skips such rows.
    enum class RowFaults { Damage, Sound };
    // SQLITE_OK and an empty `fault` for a healthy file; otherwise the first fault `PRAGMA quick_check`
    // names, or the code that stopped it.
    static int QuickCheck(sqlite3* connection, std::string& fault, RowFaults rowFaults = RowFaults::Damage);
    // Write-ahead logging with a full sync at every commit: a transaction that committed survives a
    // killed process and a lost power supply. `journalMode` is the mode the file got.
    static int UseWriteAheadLog(sqlite3* connection, std::string& journalMode);
    // Renames the closed file and its -wal and -shm files to the first free "<name>.damaged-<time>"
    // and logs it; returns the error when they could not be moved.
    static std::optional<std::string> SetAside(const std::filesystem::path& file, const std::string& reason,
                                               const Wording& wording);
    // A file name as a URI path, so the name can carry query parameters ("?immutable=1").
    [[nodiscard]] static std::string FileUri(const std::filesystem::path& file);
};

}  // namespace Engine
