#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "sdk/backend/RemoteConfigService.h"

namespace Platform {

// The value tables behind a remote configuration: defaults, last fetched, active; and the typed
// reads that fall back to the default when the active value is missing or of another type.
class RemoteConfigValues {
public:
    void SetDefaults(RemoteValues defaults) { defaults_ = std::move(defaults); }
    void SetFetched(RemoteValues fetched) { fetched_ = std::move(fetched); }
    // The fetched values become the active ones.
    void Activate() { active_ = fetched_; }

    [[nodiscard]] bool GetBool(const std::string& key) const { return Read<bool>(key); }
    [[nodiscard]] std::int64_t GetLong(const std::string& key) const { return Read<std::int64_t>(key); }
    [[nodiscard]] double GetDouble(const std::string& key) const;
    [[nodiscard]] std::string GetString(const std::string& key) const { return Read<std::string>(key); }

    // An object of booleans, numbers and texts; null when the document is no such object.
    [[nodiscard]] static std::optional<RemoteValues> FromJson(const nlohmann::json& document);
    [[nodiscard]] static nlohmann::json ToJson(const RemoteValues& values);

private:
    template <typename V>
    [[nodiscard]] V Read(const std::string& key) const {
        for (const RemoteValues* table : {&active_, &defaults_}) {
            const auto found = table->find(key);
            if (found == table->end()) continue;
            if (const V* value = std::get_if<V>(&found->second)) return *value;
        }
        return V{};
    }

    RemoteValues defaults_;
    RemoteValues fetched_;
    RemoteValues active_;
};

}  // namespace Platform
