#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "server/RunStore.h"

struct sqlite3;

namespace Server {

// The store in one SQLite file (WAL, so board reads never wait for a write to finish), through
// prepared statements only. One connection, shared under a lock.
class SqliteRunStore final : public RunStore {
public:
    // Throws std::runtime_error naming the file and SQLite's reason.
    explicit SqliteRunStore(const std::filesystem::path& file);
    ~SqliteRunStore() override;
    SqliteRunStore(const SqliteRunStore&) = delete;
    SqliteRunStore& operator=(const SqliteRunStore&) = delete;

    bool TakeNonce(const std::string& playerKey, const std::string& nonce, std::int64_t nowMs,
                   std::int64_t forgetBeforeMs) override;
    void SeePlayer(const std::string& playerKey, std::int64_t nowMs) override;
    void SetName(const std::string& playerKey, const std::string& name) override;
    bool AddRun(const NewRun& run) override;
    std::optional<Run> FindRun(const std::string& id) override;
    std::optional<Job> TakeJob() override;
    void Accept(const std::string& id, double distance) override;
    void Refuse(const std::string& id, const std::string& reason) override;
    void RequeueTaken() override;
    Board BoardOf(const std::string& board, int limit, const std::string& aroundPlayer, int reach) override;
    std::pair<int, int> RankOf(const std::string& board, const std::string& playerKey,
                               double distance) override;
    void AddEvents(const std::string& playerKey, std::int64_t nowMs, const std::string& batch) override;
    long CountRuns() override;
    long CountEvents() override;

private:
    class Statement;
    void Execute(const char* sql);

    sqlite3* db_ = nullptr;
    std::mutex lock_;
};

}  // namespace Server
