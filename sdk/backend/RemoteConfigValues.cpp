/*
 * Converts between JSON and the typed tables, and reads numbers as doubles. The type chosen in
 * FromJson decides which typed read will later find the value.
 */
#include "sdk/backend/RemoteConfigValues.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace Platform {

// Looks in the active table, then the defaults, moving on when the type does not fit: an active
// "fast" with a default of 3 reads as 3.0.
double RemoteConfigValues::GetDouble(const std::string& key) const {
    for (const RemoteValues* table : {&active_, &defaults_}) {
        const auto found = table->find(key);
        if (found == table->end()) continue;
        if (const double* value = std::get_if<double>(&found->second)) return *value;
        // Whole numbers are numbers too.
        if (const std::int64_t* value = std::get_if<std::int64_t>(&found->second))
            return static_cast<double>(*value);
    }
    return 0;
}

std::optional<RemoteValues> RemoteConfigValues::FromJson(const nlohmann::json& document) {
    if (!document.is_object()) return std::nullopt;
    RemoteValues values;
    for (const auto& [key, value] : document.items()) {
        // The order matters: the library counts unsigned numbers as integers and integers as
        // numbers, so the narrower tests come first. 9223372036854775808, one past the signed
        // maximum, becomes a double, 7 an integer and 7.5 a double.
        if (value.is_boolean()) {
            values[key] = value.get<bool>();
        } else if (value.is_number_unsigned() &&
                   value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            // Above the signed range it is still that large number, never a wrapped negative one.
            values[key] = static_cast<double>(value.get<std::uint64_t>());
        } else if (value.is_number_integer()) {
            values[key] = value.get<std::int64_t>();
        } else if (value.is_number()) {
            values[key] = value.get<double>();
        } else if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else {
            // One null, array or nested object rejects the whole document, so no partial table
            // gets out.
            return std::nullopt;
        }
    }
    return values;
}

nlohmann::json RemoteConfigValues::ToJson(const RemoteValues& values) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        // An init-capture: clang 14 cannot capture a structured binding.
        std::visit([&document, &name = key](const auto& v) { document[name] = v; }, value);
    }
    return document;
}

}  // namespace Platform
