/*
 * Reports each game event twice: to the engine's analytics at once, and to the back-end's
 * analytics through LogFirebaseEvent. The two take different shapes, so each method builds its
 * parameters separately, and some events carry different names on the two sides. All back-end
 * reports pass one flag, which the back-end start-up sets; until then only the engine's side
 * receives the event.
 */
#include "game/services/AnalyticsManager.h"

#include "sdk/PlatformServices.h"
#include "sdk/analytics/EngineAnalyticsService.h"

bool AnalyticsManager::IsFirebaseInitialized = false;

namespace {
Platform::EngineAnalyticsService& EngineAnalytics() {
    return Platform::PlatformServices::EngineAnalytics();
}
}  // namespace

// The engine's side gets the number itself and the back-end gets text: theme 3 goes out as 3 and
// as "3".
void AnalyticsManager::LogGameStartEvent(int themeIndex) {
    EngineAnalytics().GameStart({{"theme", themeIndex}});
    LogFirebaseEvent("GameStart", {{"theme", std::to_string(themeIndex)}});
}

// The same event is GameOver for the engine's side and GameEnd for the back-end, so a search for
// one name misses the other.
void AnalyticsManager::LogGameEndEvent() {
    EngineAnalytics().GameOver({}, {});
    LogFirebaseEvent("GameEnd");
}

void AnalyticsManager::LogReviveEvent(int score) {
    EngineAnalytics().CustomEvent("Revived", {{"score", score}});
    // The back-end has always known this event by this spelling; its reports are keyed on it.
    LogFirebaseEvent("Reveived", {{"score", std::to_string(score)}});
}

void AnalyticsManager::LogIDFAStatusEvent(const std::string& status) {
    EngineAnalytics().CustomEvent("IDFA_Popup", {{"status", status}});
    LogFirebaseEvent("IDFA_Popup", {{"status", status}});
}

void AnalyticsManager::LogLeaderboardShownEvent(int runs) {
    EngineAnalytics().CustomEvent("LeaderboardShown", {{"runs", runs}});
    LogFirebaseEvent("LeaderboardShown", {{"runs", std::to_string(runs)}});
}

void AnalyticsManager::LogShareEvent(const std::string& platform) {
    EngineAnalytics().CustomEvent("Shared", {{"platform", platform}});
    LogFirebaseEvent("Shared", {{"platform", platform}});
}

// The four ad reports work alike: the engine's side takes the flag and the network as typed
// values, while the back-end gets the pair that AdParameters builds.
void AnalyticsManager::LogAdStarted(bool isRewarded, Platform::AdvertisingNetwork network) {
    EngineAnalytics().AdStart(isRewarded, network);
    LogFirebaseEvent("AdStarted", AdParameters(isRewarded, network));
}

void AnalyticsManager::LogAdOffered(bool isRewarded, Platform::AdvertisingNetwork network) {
    EngineAnalytics().AdOffer(isRewarded, network);
    LogFirebaseEvent("AdOffered", AdParameters(isRewarded, network));
}

void AnalyticsManager::LogAdCompleted(bool isRewarded, Platform::AdvertisingNetwork network) {
    EngineAnalytics().AdComplete(isRewarded, network);
    LogFirebaseEvent("AdCompleted", AdParameters(isRewarded, network));
}

void AnalyticsManager::LogAdSkip(bool isRewarded, Platform::AdvertisingNetwork network) {
    EngineAnalytics().AdSkip(isRewarded, network);
    LogFirebaseEvent("AdSkipped", AdParameters(isRewarded, network));
}

void AnalyticsManager::LogFirebaseEvent(const std::string& eventName) {
    // A report made while the flag is false is dropped, not kept for later.
    if (IsFirebaseInitialized) Platform::PlatformServices::BackendAnalytics().LogEvent(eventName);
}

void AnalyticsManager::LogFirebaseEvent(const std::string& eventName,
                                        const std::vector<Platform::AnalyticsParameter>& parameters) {
    if (IsFirebaseInitialized) Platform::PlatformServices::BackendAnalytics().LogEvent(eventName, parameters);
}

// Turns the ad's details into text for the back-end: a rewarded ad gives isRewarded "True", with a
// capital letter, and the network goes by its name instead of its enum value.
std::vector<Platform::AnalyticsParameter> AnalyticsManager::AdParameters(
    bool isRewarded, Platform::AdvertisingNetwork network) {
    return {{"isRewarded", isRewarded ? "True" : "False"},
            {"AdNetwork", std::string(Platform::AdvertisingNetworkName(network))}};
}
