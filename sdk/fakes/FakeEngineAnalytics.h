/*
 * Turns analytics calls into entries of one public list, in call order, so a test can read back
 * what was reported. The ad calls share a helper that packs their two arguments into the same pair
 * of data entries, while the other calls store the caller's data unchanged.
 */
#pragma once

#include <string>
#include <vector>

#include "sdk/analytics/EngineAnalyticsService.h"

namespace Platform {

// Engine analytics for tests: keeps every event with the names the desktop file uses.
class FakeEngineAnalytics final : public EngineAnalyticsService {
public:
    struct Logged {
        std::string event;
        // Filled by GameOver alone; the other calls leave it empty.
        std::string levelName;
        AnalyticsData data;
    };
    std::vector<Logged> events;

    void GameStart(const AnalyticsData& data) override { events.push_back({"game_start", {}, data}); }
    void GameOver(const std::string& levelName, const AnalyticsData& data) override {
        events.push_back({"game_over", levelName, data});
    }
    void AdStart(bool rewarded, AdvertisingNetwork network) override { Ad("ad_start", rewarded, network); }
    void AdOffer(bool rewarded, AdvertisingNetwork network) override { Ad("ad_offer", rewarded, network); }
    void AdComplete(bool rewarded, AdvertisingNetwork network) override {
        Ad("ad_complete", rewarded, network);
    }
    void AdSkip(bool rewarded, AdvertisingNetwork network) override { Ad("ad_skip", rewarded, network); }
    void CustomEvent(const std::string& name, const AnalyticsData& data) override {
        events.push_back({name, {}, data});
    }

private:
    void Ad(const char* event, bool rewarded, AdvertisingNetwork network) {
        // AdStart(true, network) is kept as "ad_start" with `rewarded` true and `network` as the
        // text AdvertisingNetworkName gives, not as the enum value.
        events.push_back(
            {event, {}, {{"rewarded", rewarded}, {"network", std::string(AdvertisingNetworkName(network))}}});
    }
};

}  // namespace Platform
