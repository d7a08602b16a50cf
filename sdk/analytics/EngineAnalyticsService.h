#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "sdk/analytics/AdvertisingNetwork.h"

namespace Platform {

using AnalyticsValue = std::variant<bool, int, std::int64_t, double, std::string>;
using AnalyticsData = std::map<std::string, AnalyticsValue>;

// The engine's analytics service: its standard game and ad events, and custom events.
class EngineAnalyticsService {
public:
    virtual ~EngineAnalyticsService() = default;

    virtual void GameStart(const AnalyticsData& data) = 0;
    // An empty level name sends none.
    virtual void GameOver(const std::string& levelName, const AnalyticsData& data) = 0;
    virtual void AdStart(bool rewarded, AdvertisingNetwork network) = 0;
    virtual void AdOffer(bool rewarded, AdvertisingNetwork network) = 0;
    virtual void AdComplete(bool rewarded, AdvertisingNetwork network) = 0;
    virtual void AdSkip(bool rewarded, AdvertisingNetwork network) = 0;
    virtual void CustomEvent(const std::string& name, const AnalyticsData& data) = 0;
};

}  // namespace Platform
