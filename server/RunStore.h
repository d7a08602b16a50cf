#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Server {

// What the server keeps: players, submitted runs with their verdicts (the runs waiting for one are
// the verification queue), the nonces already used, and analytics batches. An interface, so another
// database can stand behind the same server.
class RunStore {
public:
    struct NewRun {
        std::string id;         // of what the run did (see RunAdmission::RunKey): the same run twice is one
        std::string playerKey;  // who sent it
        std::string board;      // "daily/2026-03-01", "seeded/5/hard"
        std::string simulation;
        std::string replay;  // the file's bytes
        int continues = 0;
        std::int64_t submittedMs = 0;
    };
    enum class Status { Queued, Verifying, Accepted, Refused };
    struct Run {
        std::string id;
        std::string playerKey;
        std::string board;
        Status status = Status::Queued;
        std::string reason;   // why it was refused
        double distance = 0;  // the re-simulated distance, once accepted
        int continues = 0;
    };
    struct Job {
        std::string id;
        std::string replay;
        int attempts = 1;  // how many times a worker took it, this time included
    };
    struct BoardRow {
        int rank = 0;  // equal distances share a rank
        std::string playerKey;
        std::string name;  // empty when the player gave none
        double distance = 0;
        int continues = 0;
        std::string runId;
    };
    struct Board {
        std::vector<BoardRow> top;
        std::vector<BoardRow> around;  // the player's own row and its neighbours, when asked
        int total = 0;                 // players on the board
    };

    virtual ~RunStore() = default;

    // False when `player` used `nonce` before. Nonces older than `forgetBeforeMs` are dropped.
    [[nodiscard]] virtual bool TakeNonce(const std::string& playerKey, const std::string& nonce,
                                         std::int64_t nowMs, std::int64_t forgetBeforeMs) = 0;
    // Learns the player at its first signed request.
    virtual void SeePlayer(const std::string& playerKey, std::int64_t nowMs) = 0;
    virtual void SetName(const std::string& playerKey, const std::string& name) = 0;
    // False when a run with the same id is kept already.
    [[nodiscard]] virtual bool AddRun(const NewRun& run) = 0;
    [[nodiscard]] virtual std::optional<Run> FindRun(const std::string& id) = 0;
    // The oldest run waiting for a verdict, queued or held by a worker whose lease ran out, now held
    // by `worker` for `leaseMs`; none when there is no such run. Workers of many processes may take
    // at once: each run goes to one.
    [[nodiscard]] virtual std::optional<Job> TakeJob(const std::string& worker, std::int64_t nowMs,
                                                     std::int64_t leaseMs) = 0;
    // Keeps `worker`'s runs for another `leaseMs`: a worker still alive renews well before its
    // leases run out, so only a stopped one's runs are taken again.
    virtual void RenewLeases(const std::string& worker, std::int64_t nowMs, std::int64_t leaseMs) = 0;
    // The verdict of a run being verified; a verdict is final.
    virtual void Accept(const std::string& id, double distance) = 0;
    virtual void Refuse(const std::string& id, const std::string& reason) = 0;
    // The players' best accepted runs on `board`: the first `limit`, and `aroundPlayer`'s row with
    // `reach` rows either side of it.
    [[nodiscard]] virtual Board BoardOf(const std::string& board, int limit, const std::string& aroundPlayer,
                                        int reach) = 0;
    // Where `distance` would rank on `board` among the other players' best runs, and how many are on it.
    [[nodiscard]] virtual std::pair<int, int> RankOf(const std::string& board, const std::string& playerKey,
                                                     double distance) = 0;
    virtual void AddEvents(const std::string& playerKey, std::int64_t nowMs, const std::string& batch) = 0;
    struct Waiting {
        long queued = 0;
        long verifying = 0;
    };
    // The runs without a verdict yet, all workers' together.
    [[nodiscard]] virtual Waiting CountWaiting() = 0;
    [[nodiscard]] virtual long CountRuns() = 0;
    [[nodiscard]] virtual long CountEvents() = 0;
};

}  // namespace Server
