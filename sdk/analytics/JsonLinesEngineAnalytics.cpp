/*
 * Funnels the standard, ad and custom events into Write, which appends one JSON record per event.
 */
#include "sdk/analytics/JsonLinesEngineAnalytics.h"

#include <nlohmann/json.hpp>

#include "sdk/analytics/AnalyticsClock.h"

namespace Platform {

void JsonLinesEngineAnalytics::GameOver(const std::string& levelName, const AnalyticsData& data) {
    AnalyticsData withLevel = data;
    // Replaces any "level_name" the caller already put in the data.
    if (!levelName.empty()) withLevel["level_name"] = levelName;
    Write("game_over", withLevel);
}

void JsonLinesEngineAnalytics::Write(const std::string& event, const AnalyticsData& data) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [name, value] : data) {
        // The visitor assigns the held type, so numbers and booleans stay such in JSON. The name
        // is captured through key because C++17 lambdas cannot capture structured bindings
        // directly.
        std::visit([&values, &key = name](const auto& v) { values[key] = v; }, value);
    }
    file_.Append({{"time", AnalyticsClock::NowMilliseconds()}, {"event", event}, {"data", values}});
}

void JsonLinesEngineAnalytics::WriteAd(const std::string& event, bool rewarded, AdvertisingNetwork network) {
    Write(event, {{"rewarded", rewarded}, {"network", std::string(AdvertisingNetworkName(network))}});
}

}  // namespace Platform
