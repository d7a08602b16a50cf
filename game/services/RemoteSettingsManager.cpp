/*
 * Hands default values to the remote configuration service, fetches once per launch and copies the
 * results into static fields. Init drives it: defaults first, then the fetch, whose callback
 * activates, reads the four values and calls OnUpdated. Addresses pass through OpenableUrl on the
 * way into the fields, whereas GetBool, GetInt and GetString ask the service directly.
 */
#include "game/services/RemoteSettingsManager.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/system/InputGates.h"
#include "sdk/DeploymentSettings.h"
#include "sdk/PlatformServices.h"
#include "sdk/backend/RemoteConfigService.h"

bool RemoteSettingsManager::isInitialized = false;
bool RemoteSettingsManager::showFacebookButton_ = false;
std::string RemoteSettingsManager::facebookPageURL_;
std::string RemoteSettingsManager::shareURL_;
bool RemoteSettingsManager::showChristmasButton_ = false;

namespace {
Platform::RemoteConfigService& Service() {
    return Platform::PlatformServices::RemoteConfig();
}
}  // namespace

void RemoteSettingsManager::Init(std::function<void()> OnUpdated) {
    // A second call starts no fetch. Its callback runs at once, even if the first fetch is still
    // under way and the fields still hold false and empty text.
    if (isInitialized) {
        if (OnUpdated) OnUpdated();
        return;
    }
    isInitialized = true;
    SetDefaultValues();
    Service().FetchAsync(std::chrono::nanoseconds(cacheExpiryNanoseconds),
                         [OnUpdated = std::move(OnUpdated)](Platform::FetchStatus status) {
                             // A failed fetch is only logged: the values are read and OnUpdated
                             // runs all the same, so a caller waiting for it still gets its turn.
                             if (status != Platform::FetchStatus::Success)
                                 Engine::Log::Error("Error in fetching Remote Config");
                             Service().ActivateAsync();
                             ReadValues();
                             if (OnUpdated) OnUpdated();
                         });
}

void RemoteSettingsManager::SetDefaultValues() {
    const Platform::DeploymentSettings& deployment = Platform::DeploymentSettings::Current();
    Service().SetDefaultsAsync({
        {showFacebookButtonKey, true},
        {facebookPageURLKey, deployment.facebookPageURL},
        {shareURLKey, deployment.shareURL},
        {showChristmasButtonKey, false},
    });
}

void RemoteSettingsManager::ReadValues() {
    const Platform::DeploymentSettings& deployment = Platform::DeploymentSettings::Current();
    showFacebookButton_ = GetBool(showFacebookButtonKey);
    facebookPageURL_ = OpenableUrl(facebookPageURLKey, deployment.facebookPageURL);
    shareURL_ = OpenableUrl(shareURLKey, deployment.shareURL);
    showChristmasButton_ = GetBool(showChristmasButtonKey);
}

std::string RemoteSettingsManager::OpenableUrl(const std::string& key, const std::string& builtIn) {
    std::string value = GetString(key);
    // An empty value or one equal to the built-in address is returned unchecked, so the warning
    // appears only for a non-empty address that differs and fails the check.
    if (value.empty() || value == builtIn || Engine::InputGates::IsOpenableUrl(value)) return value;
    Engine::Log::Warning("remote settings: \"" + key + "\" is not an http(s) address (" +
                         Engine::InputGates::PrintableForLog(value, 80) + "); using the built-in one");
    return builtIn;
}

bool RemoteSettingsManager::GetBool(const std::string& key) {
    return Service().GetBool(key);
}

int RemoteSettingsManager::GetInt(const std::string& key) {
    // Keeps the low 32 bits: 4294967301, which is 2^32 + 5, comes back as 5.
    return static_cast<int>(static_cast<std::int32_t>(Service().GetLong(key)));
}

std::string RemoteSettingsManager::GetString(const std::string& key) {
    return Service().GetString(key);
}

void RemoteSettingsManager::Reset() {
    isInitialized = false;
    showFacebookButton_ = false;
    facebookPageURL_.clear();
    shareURL_.clear();
    showChristmasButton_ = false;
}
