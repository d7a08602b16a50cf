// Cost of one Prefs::Save that writes 20 changed entries (ints, floats and strings alike), into a
// store in a temporary folder: one SQLite transaction with a full sync. Also a Save after values
// were set to what is already stored, which must not reach the disk at all; and a Save while another
// program holds the store's write lock, which must give up within a frame, not wait the lock out.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/system/Prefs.h"

namespace {

constexpr int changedEntries = 20;

std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "spiralrun-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

void ChangeEntries(const std::vector<std::string>& keys, int round) {
    for (int i = 0; i < changedEntries; ++i) {
        const std::string& key = keys[static_cast<std::size_t>(i)];
        switch (i % 3) {
            case 0:
                Engine::Prefs::SetInt(key, round * 31 + i);
                break;
            case 1:
                Engine::Prefs::SetFloat(key, static_cast<float>(round) * 0.5f + static_cast<float>(i));
                break;
            default:
                Engine::Prefs::SetString(key, "value " + std::to_string(round) + "/" + std::to_string(i));
                break;
        }
    }
}

// An open store of realistic size in its own folder, removed afterwards.
class BenchStore {
public:
    BenchStore() : folder_(MakeTempFolder()) {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Prefs::Open(folder_ / "prefs.db");
        for (int i = 0; i < changedEntries; ++i) keys_.push_back("bench.entry." + std::to_string(i));
        for (int i = 0; i < 40; ++i) Engine::Prefs::SetInt("bench.settled." + std::to_string(i), i);
        ChangeEntries(keys_, 0);
        Engine::Prefs::Save();
    }
    ~BenchStore() {
        Engine::Prefs::Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    [[nodiscard]] bool Ready() const { return !folder_.empty() && Engine::Prefs::IsOpen(); }
    [[nodiscard]] const std::vector<std::string>& Keys() const { return keys_; }
    [[nodiscard]] std::filesystem::path File() const { return folder_ / "prefs.db"; }

private:
    std::filesystem::path folder_;
    std::vector<std::string> keys_;
};

void BM_SaveTwentyChangedEntries(benchmark::State& state) {
    BenchStore store;
    if (!store.Ready()) {
        state.SkipWithError("cannot make the store");
        return;
    }
    int round = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeEntries(store.Keys(), round++);
        state.ResumeTiming();
        if (!Engine::Prefs::Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * changedEntries);
}
BENCHMARK(BM_SaveTwentyChangedEntries)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveAfterSettingUnchangedValues(benchmark::State& state) {
    BenchStore store;
    if (!store.Ready()) {
        state.SkipWithError("cannot make the store");
        return;
    }
    for (auto _ : state) {
        ChangeEntries(store.Keys(), 0);
        benchmark::DoNotOptimize(Engine::Prefs::Save());
    }
}
BENCHMARK(BM_SaveAfterSettingUnchangedValues)->Unit(benchmark::kMicrosecond);

void BM_SaveWhileAnotherProgramHoldsTheLock(benchmark::State& state) {
    BenchStore store;
    sqlite3* other = nullptr;
    if (!store.Ready() || sqlite3_open(store.File().c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM prefs WHERE key = 'none'", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        sqlite3_close(other);
        state.SkipWithError("cannot make the locked store");
        return;
    }
    int round = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeEntries(store.Keys(), round++);
        state.ResumeTiming();
        if (Engine::Prefs::Save()) {
            state.SkipWithError("a save went through another program's lock");
            break;
        }
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_SaveWhileAnotherProgramHoldsTheLock)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
