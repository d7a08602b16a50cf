#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "sdk/backend/RemoteConfigService.h"
#include "sdk/backend/RemoteConfigValues.h"
#include "sdk/backend/UrlDownload.h"

namespace Platform {

// Remote configuration read from a JSON file (at once; the answer comes on the next frame) or an
// http(s) URL (libcurl on a worker thread; the browser's fetch in the web build). The last fetch is cached in
// the data folder with its time, and reused while younger than the expiry.
class DesktopRemoteConfig final : public RemoteConfigService,
                                  public std::enable_shared_from_this<DesktopRemoteConfig> {
public:
    static constexpr std::size_t maxDocumentBytes = 1 << 20;
    // The cache holds one document's values, indented.
    static constexpr std::size_t maxCacheBytes = 4 * maxDocumentBytes;

    // `source`: an http(s) URL, or a file path (a relative one under the assets folder).
    DesktopRemoteConfig(std::string source, std::filesystem::path cacheFile);
    ~DesktopRemoteConfig() override;
    DesktopRemoteConfig(const DesktopRemoteConfig&) = delete;
    DesktopRemoteConfig& operator=(const DesktopRemoteConfig&) = delete;

    void SetDefaultsAsync(RemoteValues defaults) override { values_.SetDefaults(std::move(defaults)); }
    void FetchAsync(std::chrono::nanoseconds cacheExpiry, std::function<void(FetchStatus)> onDone) override;
    void ActivateAsync() override { values_.Activate(); }

    [[nodiscard]] bool GetBool(const std::string& key) const override { return values_.GetBool(key); }
    [[nodiscard]] std::int64_t GetLong(const std::string& key) const override { return values_.GetLong(key); }
    [[nodiscard]] double GetDouble(const std::string& key) const override { return values_.GetDouble(key); }
    [[nodiscard]] std::string GetString(const std::string& key) const override {
        return values_.GetString(key);
    }

private:
    [[nodiscard]] bool UseFreshCache(std::chrono::nanoseconds cacheExpiry);
    void Complete(const UrlDownload& download, const std::function<void(FetchStatus)>& onDone);
    // The answer for a source that is not a download: a file, or an address the URL gate refused.
    static UrlDownload Read(const std::string& source, const std::filesystem::path& file);
    static UrlDownload ReadFile(const std::filesystem::path& file);

    std::string source_;
    std::filesystem::path cacheFile_;
    RemoteConfigValues values_;
    bool fetching_ = false;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
#ifndef __EMSCRIPTEN__
    std::jthread worker_;
#endif
};

}  // namespace Platform
