#pragma once

#include <map>
#include <memory>
#include <string>

#include "server/RunStore.h"
#include "server/SqlDatabase.h"

namespace Server {

// The store in SQL tables, the same statements on SQLite and PostgreSQL: the runs table is the job
// queue, held by leases; each player's best run per board is kept apart, with a ScoreTree of counts
// beside it, so ranks answer in a few index reads at any size. Values are always bound, never written
// into a statement.
class SqlRunStore final : public RunStore {
public:
    // Brings the database's tables to this build's shape (a file of an older server included).
    explicit SqlRunStore(std::unique_ptr<SqlDatabase> database);

    // `db` is a postgresql:// or postgres:// URI, or else an SQLite file (made when missing), with up
    // to `connections` at once. Throws std::runtime_error saying what and where.
    [[nodiscard]] static std::unique_ptr<SqlRunStore> Open(const std::string& db, int connections);
    [[nodiscard]] static bool IsPostgresUri(const std::string& db);

    bool TakeNonce(const std::string& playerKey, const std::string& nonce, std::int64_t nowMs,
                   std::int64_t forgetBeforeMs) override;
    void SeePlayer(const std::string& playerKey, std::int64_t nowMs) override;
    void SetName(const std::string& playerKey, const std::string& name) override;
    bool AddRun(const NewRun& run) override;
    std::optional<Run> FindRun(const std::string& id) override;
    std::optional<Job> TakeJob(const std::string& worker, std::int64_t nowMs, std::int64_t leaseMs) override;
    void RenewLeases(const std::string& worker, std::int64_t nowMs, std::int64_t leaseMs) override;
    void Accept(const std::string& id, double distance) override;
    void Refuse(const std::string& id, const std::string& reason) override;
    Board BoardOf(const std::string& board, int limit, const std::string& aroundPlayer, int reach) override;
    std::pair<int, int> RankOf(const std::string& board, const std::string& playerKey,
                               double distance) override;
    void AddEvents(const std::string& playerKey, std::int64_t nowMs, const std::string& batch) override;
    Waiting CountWaiting() override;
    long CountRuns() override;
    long CountEvents() override;

private:
    struct Best;
    void Upgrade(SqlSession& session);
    static void KeepBest(SqlSession& session, const std::string& board, const Best& candidate);
    [[nodiscard]] static std::int64_t PlayersUpTo(SqlSession& session, const std::string& board,
                                                  std::int64_t bucket);
    [[nodiscard]] static std::int64_t PlayersFurther(SqlSession& session, const std::string& board,
                                                     double distance);
    [[nodiscard]] static std::int64_t Long(SqlSession& session, const std::string& sql,
                                           const std::vector<SqlValue>& values);

    std::unique_ptr<SqlDatabase> database_;
};

}  // namespace Server
