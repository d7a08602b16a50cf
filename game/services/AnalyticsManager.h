#pragma once

#include <string>
#include <vector>

#include "sdk/analytics/AdvertisingNetwork.h"
#include "sdk/analytics/BackendAnalyticsService.h"

// One operation per game event, each reported to the engine's analytics and, once the back-end
// has started, to the back-end's analytics.
class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    // Set by the back-end start-up; guards every back-end report. Nothing is queued before it.
    static bool IsFirebaseInitialized;

    static void LogGameStartEvent(int themeIndex);
    static void LogGameEndEvent();
    // The run's distance, truncated to a whole number by the caller.
    static void LogReviveEvent(int score);
    static void LogIDFAStatusEvent(const std::string& status);
    // The desktop's leaderboard screen opened, showing this many recent runs.
    static void LogLeaderboardShownEvent(int runs);
    // A share went to the platform's share sheet.
    static void LogShareEvent(const std::string& platform);
    static void LogAdStarted(bool isRewarded, Platform::AdvertisingNetwork network);
    static void LogAdOffered(bool isRewarded, Platform::AdvertisingNetwork network);
    static void LogAdCompleted(bool isRewarded, Platform::AdvertisingNetwork network);
    static void LogAdSkip(bool isRewarded, Platform::AdvertisingNetwork network);
    static void LogFirebaseEvent(const std::string& eventName);
    static void LogFirebaseEvent(const std::string& eventName,
                                 const std::vector<Platform::AnalyticsParameter>& parameters);

private:
    [[nodiscard]] static std::vector<Platform::AnalyticsParameter> AdParameters(
        bool isRewarded, Platform::AdvertisingNetwork network);
};
