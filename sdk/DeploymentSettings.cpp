/*
 * Loads the deployment's values from a JSON file and keeps one set of them for the whole process.
 * Current fills the shared slot on first use through Load, which parses the file and hands the
 * document to FromJson; Use fills the slot directly and Forget empties it. The slot has no lock,
 * so calls from several threads need ordering by the caller.
 */
#include "sdk/DeploymentSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"

namespace Platform {

namespace {

// Empty means nothing was loaded or set yet, which is not the same as loaded settings that hold
// only defaults.
std::optional<DeploymentSettings>& InUse() {
    static std::optional<DeploymentSettings> settings;
    return settings;
}

// Reads one field into `out` when present; a value of another type is logged and skipped.
template <typename V>
void Read(const nlohmann::json& object, const char* key, V& out, const std::string& where) {
    // Must come before the lookup: on a const object, operator[] with a missing key is undefined
    // behaviour.
    if (!object.contains(key)) return;
    const nlohmann::json& value = object[key];
    // A string field needs a JSON string, other fields a number: for a float, 2 and 0.5 both pass,
    // while "2" is logged and the default stays.
    const bool fits = std::is_same_v<V, std::string> ? value.is_string() : value.is_number();
    if (!fits) {
        Engine::Log::Error("deployment: " + where + ": \"" + key +
                           "\" has the wrong type; using the default");
        return;
    }
    out = value.get<V>();
}

}  // namespace

const DeploymentSettings& DeploymentSettings::Current() {
    // The result of a failed load is stored too, so the file is not tried again until Forget. The
    // returned reference points into the slot and must not be kept across Forget.
    if (!InUse()) InUse() = Load(Engine::AssetDatabase::FullPath("config/deployment.json"));
    return *InUse();
}

void DeploymentSettings::Use(DeploymentSettings settings) {
    InUse() = std::move(settings);
}

void DeploymentSettings::Forget() {
    InUse().reset();
}

DeploymentSettings DeploymentSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Engine::Log::Error("deployment: cannot read " + file.string() +
                           "; keys, ids and addresses are empty");
        return {};
    }
    // With exceptions turned off, broken text gives a discarded value. Valid JSON such as []
    // parses but fails the object test below.
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        Engine::Log::Error("deployment: " + file.string() +
                           " is not a JSON object; keys, ids and addresses are empty");
        return {};
    }
    return FromJson(document, file.string());
}

DeploymentSettings DeploymentSettings::FromJson(const nlohmann::json& document, const std::string& file) {
    DeploymentSettings s;
    Read(document, "sdkKey", s.sdkKey, file);
    Read(document, "rewardedAdUnit", s.rewardedAdUnit, file);
    Read(document, "leaderboardId", s.leaderboardId, file);
    Read(document, "appStorePage", s.appStorePage, file);
    Read(document, "googlePlayPage", s.googlePlayPage, file);
    Read(document, "facebookPageURL", s.facebookPageURL, file);
    Read(document, "shareURL", s.shareURL, file);
    Read(document, "remoteConfigSource", s.remoteConfigSource, file);
    Read(document, "runServer", s.runServer, file);
    Read(document, "dependencyStatus", s.dependencyStatus, file);
    Read(document, "cheatSalt", s.cheatSalt, file);
    if (document.contains("localAds") && document["localAds"].is_object()) {
        const nlohmann::json& ads = document["localAds"];
        Read(ads, "loadDelaySeconds", s.localAds.loadDelaySeconds, file + " localAds");
        Read(ads, "fillRate", s.localAds.fillRate, file + " localAds");
        Read(ads, "rewardSeconds", s.localAds.rewardSeconds, file + " localAds");
    }
    if (document.contains("cheatPasswordDigests") && document["cheatPasswordDigests"].is_object()) {
        for (const auto& [name, digest] : document["cheatPasswordDigests"].items()) {
            if (!digest.is_string()) {
                // One bad entry costs only itself; the loop goes on with the other digests.
                Engine::Log::Error("deployment: " + file + ": the digest of cheat \"" + name +
                                   "\" is not a text; skipped");
                continue;
            }
            s.cheatPasswordDigests[name] = digest.get<std::string>();
        }
    }
    return s;
}

}  // namespace Platform
