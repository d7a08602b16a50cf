// The remote settings reader: a fetched document and the cached copy in the data folder may hold
// anything. A fetch must always complete, and each typed read must give the fetched value when it
// has the right type and the built-in default otherwise.
// Input: the cache file's text, a NUL byte, then the fetched document (no NUL: the document only).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/scene/AssetDatabase.h"
#include "sdk/backend/DesktopRemoteConfig.h"
#include "sdk/backend/RemoteConfigValues.h"
#include "tests/support/TempFolder.h"

namespace {

using Platform::RemoteValue;
using Platform::RemoteValues;

// The message is printed before the abort, so a failing input can be told apart by the check it
// broke. The checks may treat a call as final, since it never returns.
[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "remote config fuzz: %s\n", what.c_str());
    std::abort();
}

// The run's data folder, removed when the program ends.
const std::filesystem::path& Folder() {
    // Created on the first call and shared by every input, so each input has to replace the files
    // of the one before it.
    static const Testing::TempFolder folder("fuzz-remote");
    return folder.path();
}

// Holds at least one default for each of the four value types, so that each typed read has a key
// whose default it can fall back to.
const RemoteValues& Defaults() {
    static const RemoteValues defaults{{"showFacebookButton", true},
                                       {"facebookPageURL", std::string("https://example.org/page")},
                                       {"shareURL", std::string("https://example.org/share")},
                                       {"showChristmasButton", false},
                                       {"sections", std::int64_t{6}},
                                       {"speedScale", 1.5}};
    return defaults;
}

// What a typed read of `key` must give: the fetched value of type V, else the default of type V.
template <typename V>
V Expected(const RemoteValues& fetched, const std::string& key) {
    // The fetched table goes first, and a value of the wrong type is passed over instead of ending
    // the search. If "sections" is fetched as text, the integer read falls back to 6 and the bool
    // read, finding no bool in either table, gives false.
    for (const RemoteValues* table : {&fetched, &Defaults()}) {
        const auto found = table->find(key);
        if (found != table->end() && std::holds_alternative<V>(found->second))
            return std::get<V>(found->second);
    }
    return V{};
}

// Differs from Expected in that an integer also answers a number read. Without a fetched value,
// "sections" reads as 6.0; a fetched bool under "speedScale" is skipped and the default 1.5 is
// used.
double ExpectedNumber(const RemoteValues& fetched, const std::string& key) {
    for (const RemoteValues* table : {&fetched, &Defaults()}) {
        const auto found = table->find(key);
        if (found == table->end()) continue;
        if (const auto* real = std::get_if<double>(&found->second)) return *real;
        if (const auto* whole = std::get_if<std::int64_t>(&found->second)) return static_cast<double>(*whole);
    }
    return 0;
}

void CheckTypedReads(const RemoteValues& fetched) {
    Platform::RemoteConfigValues values;
    values.SetDefaults(Defaults());
    values.SetFetched(fetched);
    // The fetched values are activated before the first read, as the expectations below put them
    // ahead of the defaults.
    values.Activate();
    RemoteValues keys = Defaults();
    // Inserting keeps the keys already there, so this is the union of both tables. Only the keys
    // are used; each is read as all four types, including the types it does not hold.
    keys.insert(fetched.begin(), fetched.end());
    for (const auto& [key, unused] : keys) {
        if (values.GetBool(key) != Expected<bool>(fetched, key)) Fault("wrong bool for " + key);
        if (values.GetLong(key) != Expected<std::int64_t>(fetched, key)) Fault("wrong integer for " + key);
        if (values.GetString(key) != Expected<std::string>(fetched, key)) Fault("wrong text for " + key);
        const double number = values.GetDouble(key);
        // NaN is unequal even to itself, so the last test recognises it and a NaN read is not
        // reported as wrong.
        if (number != ExpectedNumber(fetched, key) && !(number != number)) Fault("wrong number for " + key);
    }
    const auto again = Platform::RemoteConfigValues::FromJson(Platform::RemoteConfigValues::ToJson(fetched));
    if (!again || *again != fetched) Fault("values change on the way through their JSON form");
}

void Write(const std::filesystem::path& file, std::string_view text) {
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before Fetch looks for it. Binary mode keeps every byte as given, and earlier contents are
    // replaced.
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Fetch(const std::filesystem::path& folder) {
    auto config = std::make_shared<Platform::DesktopRemoteConfig>("remote.json", folder / "cache.json");
    config->SetDefaultsAsync(Defaults());
    int completions = 0;
    try {
        // The callback counts into a local variable, so this function must not return before the
        // completion has arrived.
        config->FetchAsync(std::chrono::nanoseconds::max(),
                           [&completions](Platform::FetchStatus) { ++completions; });
    } catch (const std::exception& error) {
        Fault(std::string("an exception escaped the fetch: ") + error.what());
    }
    // Work queued for the main thread runs only when this thread drains it, so waiting without
    // draining could block for good. The short sleep applies only when nothing was queued. A fetch
    // that never completes shows up as a hang here.
    while (completions == 0) {
        if (Engine::MainThread::Drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (completions != 1) Fault("the fetch completed more than once");
    config->ActivateAsync();
    // The results are dropped: after any document or cache, these reads only have to return. Their
    // values are checked in CheckTypedReads.
    for (const auto& [key, unused] : Defaults()) {
        static_cast<void>(config->GetBool(key));
        static_cast<void>(config->GetString(key));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    // Must run on the thread that later calls Fetch, because that is where the main thread's queue
    // is drained.
    Engine::MainThread::BindToCurrentThread();
    Engine::AssetDatabase::SetRoot(Folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Only the first NUL splits the input; later ones stay in the document. The bytes "{}", NUL,
    // "[1]" give the cache "{}" and the document "[1]".
    const std::size_t split = input.find('\0');
    const std::string_view cache =
        split == std::string_view::npos ? std::string_view() : input.substr(0, split);
    const std::string_view document = split == std::string_view::npos ? input : input.substr(split + 1);

    // With exceptions turned off, malformed text gives a discarded value instead of throwing, and
    // FromJson has to cope with that value too.
    const nlohmann::json parsed = nlohmann::json::parse(document, nullptr, false);
    if (const auto fetched = Platform::RemoteConfigValues::FromJson(parsed)) CheckTypedReads(*fetched);

    const std::filesystem::path folder = Folder();
    // A cache left from the previous input would make the result depend on the order of inputs.
    // Removing a file that is not there is no error.
    std::filesystem::remove(folder / "cache.json");
    // An empty cache part means no file at all, so inputs without a NUL exercise the start without
    // a cache.
    if (!cache.empty()) Write(folder / "cache.json", cache);
    Write(folder / "remote.json", document);
    Fetch(folder);
    return 0;
}
