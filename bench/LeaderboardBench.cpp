// The leaderboard's costs on the frame. A run's end while another process holds the leaderboard's
// write lock: the frame starts the pass that queues the run, and pays neither the lock's wait nor the
// queue's synced file; that file is the floor, what the frame would pay had it queued the run itself
// (goal: 2 ms). SCORES opened over 5 000 000 kept runs: every
// standing is read from an index, so it costs about what it costs over one run, its floor (goal:
// 50 ms). The 5 M-run file is made once per program run, in a temporary folder.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/system/AtomicFile.h"
#include "sdk/gameservices/DesktopGameServices.h"
#include "sdk/gameservices/LeaderboardOutbox.h"

namespace {

constexpr std::int64_t march10 = 1710028800000LL;
constexpr int manyRuns = 5'000'000;

// A temporary folder of the benchmark's own, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "spiralrun-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        Engine::Log::SetConsoleEnabled(false);
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Another process holding the leaderboard's write lock until it is ended.
class LockingProcess {
public:
    explicit LockingProcess(const std::filesystem::path& file) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            const bool locked = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            const char answer = locked ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            pause();
            _exit(0);
        }
        char answer = 'n';
        locked_ = pid_ > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
        close(ready[1]);
    }
    ~LockingProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    LockingProcess(const LockingProcess&) = delete;
    LockingProcess& operator=(const LockingProcess&) = delete;
    [[nodiscard]] bool Locked() const { return locked_; }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

Platform::LeaderboardScore Run(int n) {
    std::string id = std::to_string(n);
    return {1000 + n % 5000, "hard", march10 + n, std::string(32 - id.size(), 'a') + id};
}

void BM_RunEndWithTheLeaderboardLocked(benchmark::State& state) {
    BenchFolder folder;
    const std::filesystem::path file = folder.path() / Platform::LocalLeaderboard::fileName;
    { Platform::LocalLeaderboard made(file); }
    // Forked before the game services start their threads: a child of a threaded process may find
    // the allocator's lock held forever.
    LockingProcess other(file);
    if (!other.Locked()) {
        state.SkipWithError("the other process could not lock the leaderboard");
        return;
    }
    auto services = std::make_shared<Platform::DesktopGameServices>(folder.path());
    int n = 1;
    for (auto _ : state) services->SubmitRunScore(Run(n++), "bench");
    state.counters["goal_ms"] = 2;
    services->FinishPendingWork();
    Engine::MainThread::Drain();
}
BENCHMARK(BM_RunEndWithTheLeaderboardLocked)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// The floor: the least a run's end can do and still keep the run, one small synced file.
void BM_RunEndFloorOneSyncedFile(benchmark::State& state) {
    BenchFolder folder;
    const std::string bytes = Platform::LeaderboardOutbox::Encode(Run(1));
    int n = 0;
    for (auto _ : state) {
        const std::string problem = Engine::AtomicFile::Replace(
            folder.path() / (std::to_string(n++) + ".item"), {bytes}, Engine::AtomicFile::Durability::Saved);
        if (!problem.empty()) state.SkipWithError(problem.c_str());
    }
}
BENCHMARK(BM_RunEndFloorOneSyncedFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// A data folder whose leaderboard holds `runs` runs over the last ten years, four courses.
std::unique_ptr<BenchFolder> FolderWithRuns(int runs) {
    auto folder = std::make_unique<BenchFolder>();
    const std::filesystem::path file = folder->path() / Platform::LocalLeaderboard::fileName;
    { Platform::LocalLeaderboard made(file); }
    sqlite3* db = nullptr;
    const std::string fill =
        "PRAGMA synchronous = OFF; BEGIN; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
        "WHERE i < " +
        std::to_string(runs - 1) +
        ") INSERT INTO runs (run_id, started, score, context) SELECT printf('%032x', i), " +
        std::to_string(march10) +
        " - i * 60000, (i * 7919) % 20000, CASE i % 4 WHEN 0 THEN 'easy' WHEN 1 THEN 'medium' WHEN 2 "
        "THEN 'hard' ELSE 'daily' END FROM n; COMMIT";
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        folder.reset();
    sqlite3_close(db);
    return folder;
}

void Scores(benchmark::State& state, const BenchFolder* folder) {
    if (folder == nullptr) {
        state.SkipWithError("cannot make the leaderboard");
        return;
    }
    auto services = std::make_shared<Platform::DesktopGameServices>(folder->path());
    services->FinishPendingWork();
    std::size_t shown = 0;
    for (auto _ : state) {
        services->LoadSummary("bench", [&](const Platform::LeaderboardSummary& summary) {
            shown = summary.best.size() + summary.recent.size();
        });
    }
    if (shown == 0) state.SkipWithError("SCORES showed no run");
    state.counters["goal_ms"] = 50;
}

void BM_ScoresOverFiveMillionRuns(benchmark::State& state) {
    static const std::unique_ptr<BenchFolder> folder = FolderWithRuns(manyRuns);
    Scores(state, folder.get());
}
BENCHMARK(BM_ScoresOverFiveMillionRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same screen over a single run.
void BM_ScoresOverOneRun(benchmark::State& state) {
    static const std::unique_ptr<BenchFolder> folder = FolderWithRuns(1);
    Scores(state, folder.get());
}
BENCHMARK(BM_ScoresOverOneRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
