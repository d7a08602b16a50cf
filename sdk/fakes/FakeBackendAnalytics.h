#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/BackendAnalyticsService.h"

namespace Platform {

// Back-end analytics for tests: keeps every event; parameters are absent for a bare event.
class FakeBackendAnalytics final : public BackendAnalyticsService {
public:
    struct Logged {
        std::string name;
        std::optional<std::vector<AnalyticsParameter>> parameters;
    };
    std::vector<Logged> events;

    void LogEvent(const std::string& name) override { events.push_back({name, std::nullopt}); }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }
};

}  // namespace Platform
