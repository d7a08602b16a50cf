#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/system/SqliteFile.h"
#include "sdk/gameservices/LeaderboardSummary.h"

namespace Platform {

// The desktop's leaderboard: every run in a SQLite file of its own, each submission one transaction
// with a full sync, so a run acknowledged survives a killed process. A damaged file is set aside
// under a new name and a fresh one started; a file that cannot be opened now (no folder, full disk)
// is tried again at the next submission. Main thread only.
class LocalLeaderboard {
public:
    static constexpr const char* fileName = "leaderboard.sqlite3";

    // How long a connection waits for another program's lock: off the frame it may wait; on the frame
    // (the standings a screen shows) it must not.
    static constexpr int offTheFrameBusyMs = 100;
    static constexpr int onTheFrameBusyMs = 5;

    // `reportsFailures` false: the owner reports them (the outbox, once per kind of failure).
    explicit LocalLeaderboard(std::filesystem::path file, int busyTimeoutMs = offTheFrameBusyMs,
                              bool reportsFailures = true);
    ~LocalLeaderboard();
    LocalLeaderboard(const LocalLeaderboard&) = delete;
    LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

    // Keeps the run, or raises its score when the run is there already. Returns the error, or nullopt
    // once the run is on disk.
    [[nodiscard]] std::optional<std::string> Submit(const LeaderboardScore& run);
    // The standings, "today" being the UTC day of `nowMs`; empty when the file cannot be read.
    [[nodiscard]] LeaderboardSummary Summary(std::int64_t nowMs);

private:
    bool Connect();
    [[nodiscard]] std::optional<std::string> TryConnect(bool& damaged);
    // An SQLite code; `fault` says why a file that opens is still not a leaderboard.
    [[nodiscard]] int CheckOwnership(std::string& fault);
    [[nodiscard]] int PrepareStatements();
    [[nodiscard]] bool HasRunIds();
    [[nodiscard]] int MigrateStartKeyedRows();
    void Disconnect();
    void ReleaseHeldLock();
    [[nodiscard]] std::vector<LeaderboardScore> Read(sqlite3_stmt* query);
    void ReportOnce(const std::string& error);

    std::filesystem::path file_;
    sqlite3* connection_ = nullptr;
    Engine::SqliteStatement upsert_;
    Engine::SqliteStatement best_;
    Engine::SqliteStatement bestPerContext_;
    Engine::SqliteStatement bestBetween_;
    Engine::SqliteStatement recent_;
    std::string connectError_;
    int busyTimeoutMs_;
    bool reportsFailures_;
    bool failing_ = false;
    bool locksWhileOpen_ = false;
};

}  // namespace Platform
