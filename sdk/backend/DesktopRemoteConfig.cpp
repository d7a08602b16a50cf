/*
 * Fetches a JSON document of settings, checks it and keeps it as the fetched values, which reads
 * do not see until they are activated. FetchAsync tries the cache first, then reads a file on the
 * spot or starts a download; the last two end in Complete on the main thread, which parses,
 * stores, writes the cache and reports. The fetching flag is used on the main thread only and
 * allows one fetch at a time. The object must be owned by a shared_ptr, since pending answers hold
 * weak pointers and are dropped, callback included, once it is gone.
 */
#include "sdk/backend/DesktopRemoteConfig.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/BoundedFile.h"
#include "engine/system/InputGates.h"
#ifdef __EMSCRIPTEN__
#include "sdk/backend/WebDownload.h"
#else
#include "sdk/backend/CurlDownload.h"
#endif

namespace Platform {

namespace {

using SystemClock = std::chrono::system_clock;

bool IsUrl(const std::string& source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

// Wall-clock time rather than a steady clock, because the cached value must still mean something
// after a restart.
std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SystemClock::now().time_since_epoch())
        .count();
}

}  // namespace

DesktopRemoteConfig::DesktopRemoteConfig(std::string source, std::filesystem::path cacheFile)
    : source_(std::move(source)), cacheFile_(std::move(cacheFile)) {}

DesktopRemoteConfig::~DesktopRemoteConfig() {
    // The running download sees this flag and aborts, so the join in the worker's destructor need
    // not wait for the full timeout.
    cancelled_->store(true);
}

void DesktopRemoteConfig::FetchAsync(std::chrono::nanoseconds cacheExpiry,
                                     std::function<void(FetchStatus)> onDone) {
    if (fetching_) {
        Engine::Log::Warning("remote config: a fetch is already running; this one is cancelled");
        Engine::MainThread::Post([onDone = std::move(onDone)] { onDone(FetchStatus::Cancelled); });
        return;
    }
    // The values are already in place when this returns true, so only the callback is posted and
    // the fetching flag stays clear.
    if (UseFreshCache(cacheExpiry)) {
        Engine::MainThread::Post([onDone = std::move(onDone)] { onDone(FetchStatus::Success); });
        return;
    }
    fetching_ = true;
    std::weak_ptr<DesktopRemoteConfig> weak = weak_from_this();
    if (!IsUrl(source_) || !Engine::InputGates::IsOpenableUrl(source_)) {
        // A local file (or a refused address) is answered at once: its answer then reaches the game on
        // the next frame, never on one that depends on how busy the machine is.
        const std::filesystem::path file = Engine::AssetDatabase::FullPath(source_);
        // Read runs here, while the lambda is being built; only its result waits for the main
        // thread.
        Engine::MainThread::Post([weak, download = Read(source_, file), onDone = std::move(onDone)] {
            if (auto self = weak.lock()) self->Complete(download, onDone);
        });
        return;
    }
#ifdef __EMSCRIPTEN__
    // The browser's fetch answers through the main-thread queue: no worker thread.
    WebDownload::Get(source_, maxDocumentBytes,
                     [weak, onDone = std::move(onDone)](const UrlDownload& download) {
                         if (auto self = weak.lock()) self->Complete(download, onDone);
                     });
#else
    // The flag was clear, so the previous worker has already posted its answer and this waits only
    // for its last steps.
    if (worker_.joinable()) worker_.join();
    worker_ = std::jthread([weak, source = source_, cancelled = cancelled_, onDone = std::move(onDone)] {
        // The worker uses its own copies and never locks the weak pointer. If it did, it could
        // become the last owner, and the destructor would then try to join its own thread.
        UrlDownload download = CurlDownload::Get(source, maxDocumentBytes, cancelled);
        Engine::MainThread::Post([weak, download = std::move(download), onDone] {
            if (auto self = weak.lock()) self->Complete(download, onDone);
        });
    });
#endif
}

bool DesktopRemoteConfig::UseFreshCache(std::chrono::nanoseconds cacheExpiry) {
    std::string problem;
    // A missing or unreadable cache is no error, just a reason to fetch, so the problem text is
    // not logged.
    const std::optional<std::string> text = Engine::BoundedFile::Read(cacheFile_, maxCacheBytes, problem);
    if (!text) return false;
    const nlohmann::json cache = nlohmann::json::parse(*text, nullptr, false);
    // The source is compared so that values from one address are not reused after the setting
    // changes.
    if (cache.is_discarded() || !cache.is_object() || !cache.contains("fetchedAt") ||
        !cache["fetchedAt"].is_number_integer() || !cache.contains("source") || cache["source"] != source_ ||
        !cache.contains("values")) {
        return false;
    }
    // A fetch time in the future or before 1970 is damage, and would overflow the age.
    const std::int64_t now = NowMilliseconds();
    const std::int64_t fetchedAt = cache["fetchedAt"].get<std::int64_t>();
    if (fetchedAt < 0 || fetchedAt > now) return false;
    const auto age = std::chrono::milliseconds(now - fetchedAt);
    // An age equal to the expiry is already stale. With an expiry of 1 second, 999 ms is reused
    // and 1000 ms is not; an expiry of zero always fetches.
    if (age >= cacheExpiry) return false;
    const auto values = RemoteConfigValues::FromJson(cache["values"]);
    if (!values) return false;
    // Reached only after every check, so a rejected cache leaves the earlier fetched values as
    // they were.
    values_.SetFetched(*values);
    return true;
}

void DesktopRemoteConfig::Complete(const UrlDownload& download,
                                   const std::function<void(FetchStatus)>& onDone) {
    // Cleared before any callback, so onDone may start the next fetch itself.
    fetching_ = false;
    const std::string where = Engine::InputGates::UrlForLog(source_);
    if (!download.error.empty()) {
        Engine::Log::Error("remote config: cannot fetch " + where + ": " + download.error);
        onDone(FetchStatus::Failure);
        return;
    }
    // Malformed text gives a discarded value, which is not an object, so FromJson turns it down
    // below.
    const nlohmann::json document = nlohmann::json::parse(download.body, nullptr, false);
    const auto values = RemoteConfigValues::FromJson(document);
    if (!values) {
        Engine::Log::Error("remote config: " + where +
                           " is not a JSON object of booleans, numbers and texts");
        onDone(FetchStatus::Failure);
        return;
    }
    values_.SetFetched(*values);
    const nlohmann::json cache = {{"source", source_},
                                  {"fetchedAt", NowMilliseconds()},
                                  {"values", RemoteConfigValues::ToJson(*values)}};
    const std::string text = cache.dump(2) + '\n';
    // A failed write costs only the reuse: the values are already stored, and the fetch still
    // counts as a success.
    if (std::string problem =
            Engine::AtomicFile::Replace(cacheFile_, {text}, Engine::AtomicFile::Durability::Cached);
        !problem.empty())
        Engine::Log::Warning("remote config: the cache is not kept: " +
                             Engine::InputGates::PrintableForLog(problem));
    onDone(FetchStatus::Success);
}

UrlDownload DesktopRemoteConfig::Read(const std::string& source, const std::filesystem::path& file) {
    if (source.empty()) return {{}, "no source is set (deployment settings \"remoteConfigSource\")"};
    // FetchAsync sends a URL here only when the gate refused it, so it must not be tried as a file
    // path.
    if (IsUrl(source)) return {{}, "the address is not a valid http(s) URL"};
    return ReadFile(file);
}

UrlDownload DesktopRemoteConfig::ReadFile(const std::filesystem::path& file) {
    std::string problem;
    std::optional<std::string> text = Engine::BoundedFile::Read(file, maxDocumentBytes, problem);
    if (!text) return {{}, "the file " + problem};
    return {std::move(*text), {}};
}

}  // namespace Platform
