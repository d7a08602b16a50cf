#pragma once

#include <functional>
#include <string>

// The remotely configured settings: built-in defaults handed to the remote configuration, one
// fetch and activation per launch, and the values the game reads. Until the first fetch completes
// the flags read false and the addresses empty.
class RemoteSettingsManager {
public:
    RemoteSettingsManager() = delete;

    static constexpr const char* showFacebookButtonKey = "showFacebookButton";
    static constexpr const char* facebookPageURLKey = "facebookPageURL";
    static constexpr const char* shareURLKey = "shareURL";
    static constexpr const char* showChristmasButtonKey = "showChristmasButton";
    // 86400 ticks of 100 ns: an earlier fetch is never reused.
    static constexpr long long cacheExpiryNanoseconds = 86400LL * 100;

    static bool isInitialized;

    [[nodiscard]] static bool ShowFacebookButton() { return showFacebookButton_; }
    [[nodiscard]] static const std::string& FacebookPageURL() { return facebookPageURL_; }
    [[nodiscard]] static const std::string& ShareURL() { return shareURL_; }
    [[nodiscard]] static bool ShowChristmasButton() { return showChristmasButton_; }

    // OnUpdated runs once the values have been read (at once on later calls).
    static void Init(std::function<void()> OnUpdated);
    [[nodiscard]] static bool GetBool(const std::string& key);
    // The service's 64-bit value, truncated to 32 bits.
    [[nodiscard]] static int GetInt(const std::string& key);
    [[nodiscard]] static std::string GetString(const std::string& key);
    static void SetDefaultValues();
    // Forgets the launch's state (a new runtime, tests).
    static void Reset();

private:
    static void ReadValues();
    // A fetched address that is not an openable http(s) URL is replaced by the built-in one.
    [[nodiscard]] static std::string OpenableUrl(const std::string& key, const std::string& builtIn);

    static bool showFacebookButton_;
    static std::string facebookPageURL_;
    static std::string shareURL_;
    static bool showChristmasButton_;
};
