#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Platform {

// How the desktop's local ad network behaves: seconds before a load answers, the share of loads
// that fill, and how long a shown video counts down before it grants the reward.
struct LocalAdSettings {
    float loadDelaySeconds = 2;
    float fillRate = 1;
    float rewardSeconds = 5;
};

// Values that belong to a deployment rather than to the code: keys, ids, addresses and the cheat
// password digests. Read once from assets/config/deployment.json.
struct DeploymentSettings {
    std::string sdkKey;
    std::string rewardedAdUnit;
    std::string leaderboardId;
    std::string appStorePage;
    std::string googlePlayPage;
    std::string facebookPageURL;
    std::string shareURL;
    // A file path (relative paths under the assets folder) or an http(s) URL.
    std::string remoteConfigSource;
    // The game's own server (verified runs, the day's board), http(s)://HOST[:PORT]; empty: offline.
    std::string runServer;
    // The outcome the desktop back-end reports for its dependency check ("Available" or a failure).
    std::string dependencyStatus = "Available";
    LocalAdSettings localAds;
    // Cheat name -> lowercase hex SHA-256 of cheatSalt followed by the password.
    std::string cheatSalt;
    std::map<std::string, std::string> cheatPasswordDigests;

    // The settings in use: the deployment file's, loaded on first use, unless replaced by Use.
    [[nodiscard]] static const DeploymentSettings& Current();
    // Replaces the settings in use (tests, tools).
    static void Use(DeploymentSettings settings);
    // Forgets the settings in use, so the next Current reads the file again.
    static void Forget();
    // Reads a file; a missing or broken file, or a field of the wrong type, is logged once with the
    // file and field, and the affected values keep their defaults.
    [[nodiscard]] static DeploymentSettings Load(const std::filesystem::path& file);
    [[nodiscard]] static DeploymentSettings FromJson(const nlohmann::json& document, const std::string& file);
};

}  // namespace Platform
