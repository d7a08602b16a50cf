#include "engine/system/Prefs.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/system/PrefsDatabase.h"

namespace Engine {

namespace {

// How a key's value meets the file's when saved: the higher figure stays, or what this session added
// goes on top of the file's count.
struct Merging {
    enum class Kind { Highest, Sum };
    Kind kind = Kind::Highest;
    Prefs::TextFigure figure = nullptr;  // Highest, for a text that stands for a figure
    int added = 0;                       // Sum: added since the last good save
};

struct PrefsState {
    std::filesystem::path file;
    bool open = false;
    std::unique_ptr<PrefsDatabase> database;  // null while the file cannot be used; Save retries
    PrefEntries entries;
    std::set<std::string, std::less<>> changedKeys;       // set or deleted since the last good save
    std::map<std::string, Merging, std::less<>> merging;  // raised or added to: merged with the file
    bool clearPending = false;                            // DeleteAll since the last good save
    bool failing = false;                                 // logged once until a save succeeds again
    bool remakeFolder = false;                            // the file vanished, perhaps with its folder
    bool diskRead = false;                                // what the file holds is in memory
    Event<>::Token pauseSaving = 0;                       // saves after the pause hooks while open
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

void ReportFailure(PrefsState& state, std::string_view action, const std::string& error) {
    if (state.failing) return;
    state.failing = true;
    Log::Error("prefs: cannot " + std::string(action) + " " + state.file.string() + ": " + error +
               "; settings are kept in memory and the next save tries again");
}

// Lays what is on disk under the changes not yet saved. Entries the file lacks (a fresh file after a
// damaged one was set aside) become changes, so the next write puts them back.
void MergeFromDisk(PrefsState& state, PrefEntries disk) {
    if (state.clearPending) return;
    for (auto& [key, value] : disk) {
        if (!state.changedKeys.contains(key)) state.entries.insert_or_assign(key, std::move(value));
    }
    for (const auto& [key, value] : state.entries) {
        if (!disk.contains(key)) state.changedKeys.insert(key);
    }
}

bool Connect(PrefsState& state) {
    // Once the session holds values, a fresh file is filled with them rather than left with defaults.
    const std::string whatNext = state.diskRead ? "writing the " + std::to_string(state.entries.size()) +
                                                      " settings held in memory to a new one"
                                                : "starting with default settings";
    PrefsDatabase::Opened opened = PrefsDatabase::Open(state.file, whatNext);
    if (!opened.database) {
        // Saved values that could only be read still count: a session must not start from defaults
        // and later write them over the player's own.
        if (!state.diskRead && !opened.entries.empty()) {
            opened.error += " (its " + std::to_string(opened.entries.size()) + " saved settings were read)";
            MergeFromDisk(state, std::move(opened.entries));
            state.diskRead = true;
        }
        ReportFailure(state, "open", opened.error);
        return false;
    }
    state.database = std::move(opened.database);
    MergeFromDisk(state, std::move(opened.entries));
    state.diskRead = true;
    return true;
}

// Nothing written since the file vanished reached the disk, so a fresh file gets everything held in
// memory, and only that.
void StartOverAfterDeletion(PrefsState& state) {
    state.database.reset();
    state.clearPending = true;
    for (const auto& [key, value] : state.entries) state.changedKeys.insert(key);
    state.remakeFolder = true;
    Log::Warning("prefs: " + state.file.string() +
                 " was deleted or replaced while the game ran; writing all " +
                 std::to_string(state.entries.size()) + " settings held in memory to a new one");
}

bool Reconnect(PrefsState& state) {
    if (state.remakeFolder && !state.file.parent_path().empty()) {
        std::error_code error;
        std::filesystem::create_directories(state.file.parent_path(), error);
        if (error) {
            ReportFailure(state, "make the folder of", error.message());
            return false;
        }
    }
    if (!Connect(state)) return false;
    state.remakeFolder = false;
    return true;
}

void MarkChanged(std::string_view key) {
    State().changedKeys.emplace(key);
}

// A plain set overwrites whatever the file holds, even a raised figure (a cleared record).
void StopMerging(std::string_view key) {
    auto& merging = State().merging;
    if (auto found = merging.find(key); found != merging.end()) merging.erase(found);
}

Merging& MergingOf(std::string_view key, Merging::Kind kind) {
    auto& merging = State().merging;
    auto found = merging.find(key);
    if (found == merging.end()) found = merging.emplace(std::string(key), Merging{}).first;
    if (found->second.kind != kind) found->second = Merging{kind};
    return found->second;
}

// Whether the file's value stands for a higher figure than this session's. A value of another kind,
// or a text that stands for none, is no record to keep.
bool StoredIsHigher(const PrefValue& stored, const PrefValue& mine, Prefs::TextFigure figure) {
    if (stored.index() != mine.index()) return false;
    if (const int* number = std::get_if<int>(&stored)) return *number > std::get<int>(mine);
    if (const float* real = std::get_if<float>(&stored)) return *real > std::get<float>(mine);
    if (figure == nullptr) return false;
    const std::optional<std::int64_t> storedFigure = figure(std::get<std::string>(stored));
    const std::optional<std::int64_t> myFigure = figure(std::get<std::string>(mine));
    return storedFigure && (!myFigure || *storedFigure > *myFigure);
}

PrefMerge MergeFor(const Merging& merging, const PrefValue& mine) {
    if (merging.kind == Merging::Kind::Highest) {
        return [mine, figure = merging.figure](const PrefValue& stored) {
            return StoredIsHigher(stored, mine, figure) ? stored : mine;
        };
    }
    return [mine, added = merging.added](const PrefValue& stored) {
        const int* count = std::get_if<int>(&stored);
        if (count == nullptr) return mine;
        const std::int64_t sum = std::int64_t{*count} + added;
        return PrefValue(static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX)));
    };
}

template <typename T>
void Set(std::string_view key, T value) {
    auto& entries = State().entries;
    auto found = entries.find(key);
    if (found != entries.end() && found->second == PrefValue(value)) return;
    if (found != entries.end()) {
        found->second = std::move(value);
    } else {
        entries.emplace(std::string(key), std::move(value));
    }
    MarkChanged(key);
}

template <typename T>
const T* Find(std::string_view key) {
    const auto& entries = State().entries;
    auto found = entries.find(key);
    return found != entries.end() ? std::get_if<T>(&found->second) : nullptr;
}

// Another game may have saved a higher figure or added to a count: this session goes on from the
// file's value, and what it added is in the file now.
void AdoptMergedValues(PrefsState& state, const std::vector<PrefChange>& changes) {
    for (const PrefChange& change : changes) {
        if (!change.merge) continue;
        if (std::optional<PrefValue> stored = state.database->Stored(change.key)) {
            auto found = state.entries.find(change.key);
            if (found != state.entries.end()) found->second = std::move(*stored);
        }
    }
    std::erase_if(state.merging, [](const auto& entry) { return entry.second.kind == Merging::Kind::Sum; });
}

}  // namespace

void Prefs::Open(const std::filesystem::path& file) {
    if (IsOpen()) Close();
    PrefsState& state = State();
    state.file = file;
    state.open = true;
    // A paused app may be killed without warning: keep what the pause hooks just stored.
    state.pauseSaving = Runtime::AfterPauseHooks().Add([] { Save(); });
    Connect(state);
}

void Prefs::Close() {
    if (IsOpen()) {
        Save();
        Runtime::AfterPauseHooks().Remove(State().pauseSaving);
    }
    State() = PrefsState{};
}

bool Prefs::IsOpen() {
    return State().open;
}

void Prefs::SetInt(std::string_view key, int value) {
    StopMerging(key);
    Set(key, value);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value != nullptr ? *value : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
    StopMerging(key);
    Set(key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

void Prefs::RaiseInt(std::string_view key, int value) {
    MergingOf(key, Merging::Kind::Highest).figure = nullptr;
    Set(key, value);
}

void Prefs::RaiseFloat(std::string_view key, float value) {
    MergingOf(key, Merging::Kind::Highest).figure = nullptr;
    Set(key, value);
}

void Prefs::RaiseString(std::string_view key, std::string_view value, TextFigure figure) {
    MergingOf(key, Merging::Kind::Highest).figure = figure;
    Set(key, std::string(value));
}

void Prefs::AddInt(std::string_view key, int amount) {
    const std::int64_t sum = std::int64_t{GetInt(key)} + amount;
    const int total = static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
    MergingOf(key, Merging::Kind::Sum).added += total - GetInt(key);
    Set(key, total);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    StopMerging(key);
    Set(key, std::string(value));
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    return State().entries.contains(key);
}

void Prefs::DeleteKey(std::string_view key) {
    auto& entries = State().entries;
    auto found = entries.find(key);
    if (found == entries.end()) return;
    entries.erase(found);
    StopMerging(key);
    MarkChanged(key);
}

void Prefs::DeleteAll() {
    PrefsState& state = State();
    state.entries.clear();
    state.changedKeys.clear();
    state.merging.clear();
    state.clearPending = true;
}

bool Prefs::Save() {
    PrefsState& state = State();
    if (!state.open) return false;
    if (state.database && state.database->FileIsGone()) StartOverAfterDeletion(state);
    if (!state.database && !Reconnect(state)) return false;
    if (state.changedKeys.empty() && !state.clearPending) return true;

    std::vector<PrefChange> changes;
    changes.reserve(state.changedKeys.size());
    for (const std::string& key : state.changedKeys) {
        auto found = state.entries.find(key);
        if (found == state.entries.end()) {
            changes.push_back({key, nullptr, {}});
            continue;
        }
        auto merging = state.merging.find(key);
        changes.push_back(
            {key, &found->second,
             merging != state.merging.end() ? MergeFor(merging->second, found->second) : PrefMerge{}});
    }
    if (auto error = state.database->Write(state.clearPending, changes)) {
        ReportFailure(state, "save to", *error);
        // A fresh connection next time, in case this one is what went wrong; a lock held by another
        // program is no fault of the connection.
        if (!state.database->WasBusy()) state.database.reset();
        return false;
    }
    AdoptMergedValues(state, changes);
    state.changedKeys.clear();
    state.clearPending = false;
    if (state.failing) {
        state.failing = false;
        Log::Info("prefs: saved to " + state.file.string() + " again");
    }
    return true;
}

}  // namespace Engine
