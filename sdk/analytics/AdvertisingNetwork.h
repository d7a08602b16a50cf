/*
 * Gives each ad network a fixed text name. The engine analytics writes that name, not the
 * enumerator's number, so reordering the enumerators leaves records unchanged, while editing a
 * string changes them.
 */
#pragma once

#include <string_view>

namespace Platform {

// The ad networks the engine analytics knows by name.
enum class AdvertisingNetwork {
    None,
    UnityAds,
    AppLovin,
    AdMob,
    Facebook,
    IronSource,
    Vungle,
    AdColony,
    Chartboost
};

// A new enumerator needs its own case here, or its events are recorded as "None".
[[nodiscard]] constexpr std::string_view AdvertisingNetworkName(AdvertisingNetwork network) {
    switch (network) {
        case AdvertisingNetwork::None:
            return "None";
        case AdvertisingNetwork::UnityAds:
            return "UnityAds";
        case AdvertisingNetwork::AppLovin:
            return "AppLovin";
        case AdvertisingNetwork::AdMob:
            return "AdMob";
        case AdvertisingNetwork::Facebook:
            return "Facebook";
        case AdvertisingNetwork::IronSource:
            return "IronSource";
        case AdvertisingNetwork::Vungle:
            return "Vungle";
        case AdvertisingNetwork::AdColony:
            return "AdColony";
        case AdvertisingNetwork::Chartboost:
            return "Chartboost";
    }
    // Also covers an integer cast to the enum that matches no enumerator.
    return "None";
}

}  // namespace Platform
