/*
 * Turns each event into one timestamped JSON record and appends it to the file.
 */
#include "sdk/analytics/JsonLinesBackendAnalytics.h"

#include <nlohmann/json.hpp>

#include "sdk/analytics/AnalyticsClock.h"

namespace Platform {

void JsonLinesBackendAnalytics::LogEvent(const std::string& name,
                                         const std::vector<AnalyticsParameter>& parameters) {
    // Starts as an object so an event without parameters writes {} instead of null; a repeated
    // name keeps its last value.
    nlohmann::json values = nlohmann::json::object();
    for (const auto& parameter : parameters) values[parameter.name] = parameter.value;
    file_.Append({{"time", AnalyticsClock::NowMilliseconds()}, {"event", name}, {"parameters", values}});
}

}  // namespace Platform
