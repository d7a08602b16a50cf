#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace Platform {

using RemoteValue = std::variant<bool, std::int64_t, double, std::string>;
using RemoteValues = std::map<std::string, RemoteValue>;

enum class FetchStatus { Success, Failure, Cancelled };

// The back-end's remote configuration: defaults, fetched values that become active when
// activated, and typed reads of the active value (a missing value, or one of another type, reads
// as the default, and without a default as false, 0 or the empty text).
class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    virtual void SetDefaultsAsync(RemoteValues defaults) = 0;
    // Values fetched less than `cacheExpiry` ago are reused instead of fetched again. `onDone` runs
    // on the main thread.
    virtual void FetchAsync(std::chrono::nanoseconds cacheExpiry,
                            std::function<void(FetchStatus)> onDone) = 0;
    virtual void ActivateAsync() = 0;

    [[nodiscard]] virtual bool GetBool(const std::string& key) const = 0;
    [[nodiscard]] virtual std::int64_t GetLong(const std::string& key) const = 0;
    [[nodiscard]] virtual double GetDouble(const std::string& key) const = 0;
    [[nodiscard]] virtual std::string GetString(const std::string& key) const = 0;
};

}  // namespace Platform
