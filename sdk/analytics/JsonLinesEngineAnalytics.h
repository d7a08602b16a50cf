#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>

#include "sdk/analytics/EngineAnalyticsService.h"
#include "sdk/analytics/JsonLinesFile.h"

namespace Platform {

// Engine analytics on the desktop: one line per event in analytics-engine.jsonl,
// {"time": unix ms, "event": name, "data": {name: typed value}}; standard events are named
// "game_start", "game_over", "ad_start", "ad_offer", "ad_complete" and "ad_skip".
class JsonLinesEngineAnalytics final : public EngineAnalyticsService {
public:
    static constexpr const char* fileName = "analytics-engine.jsonl";

    explicit JsonLinesEngineAnalytics(const std::filesystem::path& dataFolder)
        : file_(dataFolder / fileName, "engine analytics") {}

    void GameStart(const AnalyticsData& data) override { Write("game_start", data); }
    void GameOver(const std::string& levelName, const AnalyticsData& data) override;
    void AdStart(bool rewarded, AdvertisingNetwork network) override {
        WriteAd("ad_start", rewarded, network);
    }
    void AdOffer(bool rewarded, AdvertisingNetwork network) override {
        WriteAd("ad_offer", rewarded, network);
    }
    void AdComplete(bool rewarded, AdvertisingNetwork network) override {
        WriteAd("ad_complete", rewarded, network);
    }
    void AdSkip(bool rewarded, AdvertisingNetwork network) override { WriteAd("ad_skip", rewarded, network); }
    void CustomEvent(const std::string& name, const AnalyticsData& data) override { Write(name, data); }

private:
    void Write(const std::string& event, const AnalyticsData& data);
    void WriteAd(const std::string& event, bool rewarded, AdvertisingNetwork network);

    JsonLinesFile file_;
};

}  // namespace Platform
