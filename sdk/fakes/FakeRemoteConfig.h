/*
 * Keeps one fetch callback open until the test calls CompleteFetch, and passes defaults, fetched
 * values and activation on to a RemoteConfigValues that answers the getters. The public fields
 * record what the code under test asked for.
 */
#pragma once

#include <functional>
#include <vector>

#include "sdk/backend/RemoteConfigService.h"
#include "sdk/backend/RemoteConfigValues.h"

namespace Platform {

// A remote configuration for tests: fetches wait until the test completes them with values.
class FakeRemoteConfig final : public RemoteConfigService {
public:
    RemoteValues defaults;
    std::vector<std::chrono::nanoseconds> fetchExpiries;
    int activations = 0;

    void SetDefaultsAsync(RemoteValues values) override {
        // Copied for the test first, because the next line moves the values away.
        defaults = values;
        values_.SetDefaults(std::move(values));
    }
    void FetchAsync(std::chrono::nanoseconds cacheExpiry, std::function<void(FetchStatus)> onDone) override {
        fetchExpiries.push_back(cacheExpiry);
        // One callback is held: a second fetch before completion replaces the first, which is then
        // not called.
        pending_ = std::move(onDone);
    }
    void ActivateAsync() override {
        ++activations;
        values_.Activate();
    }
    [[nodiscard]] bool GetBool(const std::string& key) const override { return values_.GetBool(key); }
    [[nodiscard]] std::int64_t GetLong(const std::string& key) const override { return values_.GetLong(key); }
    [[nodiscard]] double GetDouble(const std::string& key) const override { return values_.GetDouble(key); }
    [[nodiscard]] std::string GetString(const std::string& key) const override {
        return values_.GetString(key);
    }

    [[nodiscard]] bool HasPendingFetch() const { return static_cast<bool>(pending_); }
    // A successful fetch brings `remote`; a failed one brings nothing.
    void CompleteFetch(FetchStatus status, RemoteValues remote = {}) {
        // Stored before the callback runs, so a callback that calls ActivateAsync activates these
        // values.
        if (status == FetchStatus::Success) values_.SetFetched(std::move(remote));
        // Taken out before it is called, so a callback that starts another fetch leaves the new
        // one pending instead of having it cleared.
        auto onDone = std::move(pending_);
        pending_ = nullptr;
        if (onDone) onDone(status);
    }

private:
    RemoteConfigValues values_;
    std::function<void(FetchStatus)> pending_;
};

}  // namespace Platform
