/*
 * Thin helpers over the SQLite C API for checking, configuring and retiring database files.
 * Nothing is kept between calls: the caller passes in the connection, and prepared statements free
 * themselves through SqliteStatementDeleter. QuickCheck and UseWriteAheadLog need an open
 * connection, whereas SetAside works purely on the file system and expects the connection to be
 * closed already. Results travel as SQLite codes, with a returned row or a finished statement both
 * folded into SQLITE_OK.
 */
#include "engine/system/SqliteFile.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// UTC in a form without colons or spaces, fit for a file name: 20250102T030405Z takes 16 of the 32
// characters.
std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Appends to the whole name instead of replacing the extension, as SQLite does: "a.db" becomes
// "a.db-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return file.string() + std::string(suffix);
}

// The first free "<name>.damaged-<time>" (with "-2", "-3"... when set aside twice in one second).
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".damaged-" + Timestamp();
    std::filesystem::path candidate = base;
    // A leftover -wal also makes a name taken, because SQLite would pair it with the database
    // moved there.
    for (int n = 2;
         std::filesystem::exists(candidate) || std::filesystem::exists(WithSuffix(candidate, "-wal")); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// The check lists every fault it finds under "*** in database main ***" headings; the first fault
// says enough for one log line.
std::string FirstFault(const std::string& report) {
    std::size_t start = 0;
    // A heading is skipped only when a line follows it, so a report that is nothing but a heading
    // still yields text.
    while (report.compare(start, 3, "***") == 0 && report.find('\n', start) != std::string::npos) {
        start = report.find('\n', start) + 1;
    }
    // For a last line without a newline, find gives npos; npos minus start still exceeds what is
    // left, so substr runs to the end.
    return report.substr(start, report.find('\n', start) - start);
}

// Recognises faults by the wording of SQLite's messages; text that matches neither prefix counts
// as damage.
bool IsRowFault(std::string_view fault) {
    return fault.starts_with("CHECK constraint failed in ") || fault.starts_with("NULL value in ");
}

}  // namespace

void SqliteStatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

bool SqliteFile::IsDamageCode(int code) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB, 267, masks to
    // 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

SqliteStatement SqliteFile::Prepare(sqlite3* connection, const char* sql, int& code) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
    return SqliteStatement(statement);
}

// Compiles and steps once, so only the first statement in `sql` runs. `firstValue` stays untouched
// when no row comes back.
int SqliteFile::RunConstant(sqlite3* connection, const char* sql, std::string* firstValue) {
    int code = SQLITE_OK;
    SqliteStatement statement = Prepare(connection, sql, code);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(statement.get());
    if (code == SQLITE_ROW && firstValue != nullptr) {
        const auto* text = sqlite3_column_text(statement.get(), 0);
        *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

int SqliteFile::QuickCheck(sqlite3* connection, std::string& fault, RowFaults rowFaults) {
    fault.clear();
    int code = SQLITE_OK;
    SqliteStatement check = Prepare(connection, "PRAGMA quick_check", code);
    if (code != SQLITE_OK) return code;
    // One row per fault found, or the single row "ok".
    while ((code = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string first = FirstFault(text != nullptr ? text : "");
        // Continuing past an accepted row fault lets a structural fault reported after it still be
        // found.
        if (first == "ok" || (rowFaults == RowFaults::Sound && IsRowFault(first))) continue;
        fault = "integrity check failed: " + first;
        // The code only says that the check ran; callers must look at `fault` as well.
        return SQLITE_OK;
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int SqliteFile::UseWriteAheadLog(sqlite3* connection, std::string& journalMode) {
    // SQLite answers with the mode in effect even when it could not switch, so success here does
    // not prove WAL; `journalMode` does.
    if (const int code = RunConstant(connection, "PRAGMA journal_mode=WAL", &journalMode); code != SQLITE_OK)
        return code;
    // In WAL mode, NORMAL would sync the log only at checkpoints, and a power cut could undo the
    // latest commits.
    return RunConstant(connection, "PRAGMA synchronous=FULL");
}

// Renames the closed store and its write-ahead files together, so the set keeps opening as one
// database for whoever inspects it. A -wal left behind would be replayed into the fresh file.
std::optional<std::string> SqliteFile::SetAside(const std::filesystem::path& file, const std::string& reason,
                                                const Wording& wording) {
    const std::filesystem::path aside = AsideName(file);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    for (std::string_view sidecar : {"-wal", "-shm"}) {
        // Once a rename has failed, the remaining files stay where they are and `error` keeps the
        // first cause.
        if (error || !std::filesystem::exists(WithSuffix(file, sidecar))) continue;
        std::filesystem::rename(WithSuffix(file, sidecar), WithSuffix(aside, sidecar), error);
    }
    const std::string owner(wording.owner);
    if (error) {
        Log::Error(owner + ": " + file.string() + " is damaged (" + reason +
                   ") and could not be moved aside: " + error.message() + "; " +
                   std::string(wording.keptInMemory));
        return "could not move the damaged file aside: " + error.message();
    }
    Log::Error(owner + ": " + file.string() + " is damaged (" + reason + "); moved it to " + aside.string() +
               " and " + std::string(wording.freshStart));
    return std::nullopt;
}

std::string SqliteFile::FileUri(const std::filesystem::path& file) {
    constexpr const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    // Unsigned bytes keep the shift and the table index from going negative for non-ASCII names. A
    // '?' (0x3F) becomes "%3F", so it cannot start the query part.
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) != 0 ||
            std::string_view("/._-~").find(static_cast<char>(c)) != std::string_view::npos) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xf];
        }
    }
    return uri;
}

}  // namespace Engine
