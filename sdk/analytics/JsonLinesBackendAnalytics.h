#pragma once

#include <filesystem>

#include "sdk/analytics/BackendAnalyticsService.h"
#include "sdk/analytics/JsonLinesFile.h"

namespace Platform {

// Back-end analytics on the desktop: one line per event in analytics-backend.jsonl,
// {"time": unix ms, "event": name, "parameters": {name: text}}.
class JsonLinesBackendAnalytics final : public BackendAnalyticsService {
public:
    static constexpr const char* fileName = "analytics-backend.jsonl";

    explicit JsonLinesBackendAnalytics(const std::filesystem::path& dataFolder)
        : file_(dataFolder / fileName, "analytics") {}

    void LogEvent(const std::string& name) override { LogEvent(name, {}); }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

private:
    JsonLinesFile file_;
};

}  // namespace Platform
