#pragma once

#include <string>
#include <vector>

namespace Platform {

// A named parameter of a back-end analytics event; values travel as text.
struct AnalyticsParameter {
    std::string name;
    std::string value;
};

// The hosted back-end's analytics: events by name, with or without text parameters.
class BackendAnalyticsService {
public:
    virtual ~BackendAnalyticsService() = default;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace Platform
