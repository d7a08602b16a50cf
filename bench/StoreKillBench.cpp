// Crash safety of the preference store, measured on the real game: the game plays headless autopilot
// runs and is killed with SIGKILL, half the time at a random moment and half the time right after one of
// its writes to the store. Between kills the harness reads the record each write committed; after each
// kill it opens the store as the next launch would. It prints trials, corruptions (a store failing its
// check, or one the game had to set aside) and records lost (a record read as committed that the
// reopened store no longer holds, or one lower than after the previous kill), and reports an error on
// any corruption or loss. Seeded: the same build makes the same choices.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/settings/StorageKeys.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int streams = 2;  // side by side on two cores
constexpr int trialsPerStream = 100;
// A folder keeps its store for this many kills, then a fresh one starts: in a fresh store every
// run sets a record and so writes; an old one's record is rarely beaten.
constexpr int trialsPerFolder = 5;
constexpr unsigned seed = 18;
// Start-up takes about a second and the first writes follow within it.
constexpr int longestRandomDelayMs = 2000;
// Each commit touches the write-ahead log a few times.
constexpr int mostWritesBeforeKill = 4;
// A launch that has not written that often by then is killed then.
constexpr auto writeWaitLimit = std::chrono::seconds(6);

struct Tally {
    int trials = 0;
    int rightAfterWrites = 0;
    int corruptions = 0;
    int recordsLost = 0;
    std::vector<std::string> notes;
};

// What a connection finds in the store: whether it passed its check, and the record it holds.
struct StoreReading {
    bool sound = true;
    double record = 0;
};

StoreReading ReadStore(const fs::path& file, bool readOnly) {
    StoreReading reading;
    std::error_code error;
    if (!fs::exists(file, error)) return reading;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        reading.sound = false;
        return reading;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* statement = nullptr;
    if (!readOnly) {
        sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
        const bool stepped = sqlite3_step(statement) == SQLITE_ROW;
        const auto* text = stepped ? sqlite3_column_text(statement, 0) : nullptr;
        reading.sound = text != nullptr && std::string(reinterpret_cast<const char*>(text)) == "ok";
        sqlite3_finalize(statement);
    }
    const std::string query =
        std::string("SELECT value FROM prefs WHERE key = '") + StorageKeys::recordDistanceKey + "'";
    // A store made before its table exists, or read between two writes, simply has no record yet.
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        reading.record = sqlite3_column_double(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return reading;
}

pid_t Launch(const fs::path& data, unsigned runSeed) {
    const std::string seedText = std::to_string(runSeed);
    const pid_t child = fork();
    if (child == 0) {
        // The killed game's lines would bury the benchmark's.
        if (std::freopen("/dev/null", "w", stdout) == nullptr ||
            std::freopen("/dev/null", "w", stderr) == nullptr)
            _exit(127);
        execl(SPIRALRUN_EXECUTABLE, SPIRALRUN_EXECUTABLE, "--headless", "--autopilot", "--seed",
              seedText.c_str(), "--seconds", "100000", "--data-dir", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Watches the data folder for writes to the store's write-ahead log, where every commit lands.
class WriteWatch {
public:
    explicit WriteWatch(const fs::path& data) : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        inotify_add_watch(fd_, data.c_str(), IN_MODIFY);
    }
    ~WriteWatch() { close(fd_); }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    // True when the log was written to within `timeoutMs`.
    bool Wait(int timeoutMs) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) return false;
        alignas(inotify_event) std::array<char, 4096> buffer{};
        bool wrote = false;
        for (ssize_t got; (got = read(fd_, buffer.data(), buffer.size())) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                if (event->len > 0 && std::string(event->name) == "prefs.sqlite3-wal") wrote = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return wrote;
    }

private:
    int fd_;
};

int ElapsedMs(Clock::time_point since) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

struct Kill {
    double committed = 0;  // the highest record a reader saw committed before the kill
    bool rightAfterWrite = false;
};

// One launch, killed right after its `killAfterWrites`-th write to the store's log, or at `delayMs`
// when that is 0.
Kill PlayUntilKilled(const fs::path& data, unsigned runSeed, int delayMs, int killAfterWrites) {
    const fs::path store = data / "prefs.sqlite3";
    WriteWatch watch(data);
    const pid_t game = Launch(data, runSeed);
    const auto start = Clock::now();
    Kill result;
    int writes = 0;
    for (;;) {
        const int left = killAfterWrites > 0
                             ? static_cast<int>(std::chrono::milliseconds(writeWaitLimit).count())
                             : delayMs - ElapsedMs(start);
        if (left <= 0 || ElapsedMs(start) > std::chrono::milliseconds(writeWaitLimit).count()) break;
        if (!watch.Wait(std::min(left, 50))) continue;
        if (killAfterWrites > 0 && ++writes >= killAfterWrites) {
            result.rightAfterWrite = true;
            break;
        }
        result.committed = std::max(result.committed, ReadStore(store, true).record);
    }
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    return result;
}

void CountSetAside(const fs::path& data, int stream, Tally& tally) {
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().filename().string().find(".damaged") == std::string::npos) continue;
        ++tally.corruptions;
        tally.notes.push_back("stream " + std::to_string(stream) + ": the game set aside " +
                              entry.path().filename().string());
    }
}

void RunStream(int stream, Tally& tally) {
    Testing::TempFolder root{"store-kill"};
    std::mt19937 random(seed + static_cast<unsigned>(stream));
    fs::path data;
    double durable = 0;
    for (int trial = 0; trial < trialsPerStream; ++trial) {
        if (trial % trialsPerFolder == 0) {
            if (!data.empty()) CountSetAside(data, stream, tally);
            data = root / ("data-" + std::to_string(trial / trialsPerFolder));
            fs::create_directories(data);
            durable = 0;
        }
        const bool afterWrite = trial % 2 == 1;
        const int delayMs = std::uniform_int_distribution<int>(0, longestRandomDelayMs)(random);
        const int writes =
            afterWrite ? std::uniform_int_distribution<int>(1, mostWritesBeforeKill)(random) : 0;
        const Kill kill = PlayUntilKilled(data, random(), delayMs, writes);
        const double committed = kill.committed;
        if (kill.rightAfterWrite) ++tally.rightAfterWrites;
        const StoreReading after = ReadStore(data / "prefs.sqlite3", false);
        ++tally.trials;
        if (!after.sound) {
            ++tally.corruptions;
            tally.notes.push_back("stream " + std::to_string(stream) + " trial " + std::to_string(trial) +
                                  ": the store fails its check");
        }
        if (after.record < std::max(durable, committed)) {
            ++tally.recordsLost;
            tally.notes.push_back("stream " + std::to_string(stream) + " trial " + std::to_string(trial) +
                                  ": record " + std::to_string(after.record) + " after the kill, " +
                                  std::to_string(std::max(durable, committed)) + " before");
        }
        durable = std::max(durable, after.record);
    }
    CountSetAside(data, stream, tally);
}

void BM_StoreSurvivesKills(benchmark::State& state) {
    for (auto _ : state) {
        std::array<Tally, streams> tallies;
        std::vector<std::thread> workers;
        for (int stream = 0; stream < streams; ++stream)
            workers.emplace_back(RunStream, stream, std::ref(tallies[stream]));
        for (std::thread& worker : workers) worker.join();
        Tally total;
        for (const Tally& tally : tallies) {
            total.trials += tally.trials;
            total.rightAfterWrites += tally.rightAfterWrites;
            total.corruptions += tally.corruptions;
            total.recordsLost += tally.recordsLost;
            total.notes.insert(total.notes.end(), tally.notes.begin(), tally.notes.end());
        }
        std::printf("store kill: trials=%d (%d right after a write) corruptions=%d records_lost=%d\n",
                    total.trials, total.rightAfterWrites, total.corruptions, total.recordsLost);
        for (const std::string& note : total.notes) std::printf("store kill: %s\n", note.c_str());
        state.counters["trials"] = total.trials;
        state.counters["corruptions"] = total.corruptions;
        state.counters["records_lost"] = total.recordsLost;
        if (total.corruptions > 0 || total.recordsLost > 0)
            state.SkipWithError("the store lost data to a kill");
    }
}
BENCHMARK(BM_StoreSurvivesKills)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
