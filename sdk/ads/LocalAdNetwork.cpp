/*
 * Simulates a rewarded-ad network, with each ad unit moving from Idle to Loading, Ready, Showing
 * and back to Idle. The order of calls is SetSdkKey, InitializeSdk, LoadRewardedAd, then
 * ShowRewardedAd; a load or show made too early is answered with a failure event. Work that
 * answers a call goes through Post, which holds the network weakly, so pending answers vanish with
 * it. The random generator decides which loads fill.
 */
#include "sdk/ads/LocalAdNetwork.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/system/InputGates.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/MediationDebuggerOverlay.h"

namespace Platform {

LocalAdNetwork::LocalAdNetwork(LocalAdSettings settings, std::uint32_t seed)
    : settings_(settings), random_(seed) {}

void LocalAdNetwork::SetSdkKey(const std::string& sdkKey) {
    sdkKey_ = sdkKey;
}

void LocalAdNetwork::InitializeSdk() {
    if (initializing_ || initialized_) return;
    // Without a key no event is raised and initializing_ stays false, so a later call can still
    // start the network once a key is set.
    if (sdkKey_.empty()) {
        Engine::Log::Error(
            "ads: no SDK key is set (deployment settings \"sdkKey\"); the ad network does not start");
        return;
    }
    initializing_ = true;
    Post(0, [](LocalAdNetwork& self) {
        self.initialized_ = true;
        std::ostringstream configuration;
        configuration << "local ad network, fill rate " << self.settings_.fillRate << ", load delay "
                      << self.settings_.loadDelaySeconds << " s";
        self.OnSdkInitializedEvent.Invoke(configuration.str());
    });
}

bool LocalAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    // Looked up with find, so that merely asking about a unit does not add it to the status
    // report.
    const auto unit = units_.find(adUnitId);
    return initialized_ && unit != units_.end() && unit->second.phase == Phase::Ready;
}

void LocalAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    if (!initialized_) {
        Post(0, [adUnitId](LocalAdNetwork& self) {
            self.OnRewardedAdLoadFailedEvent.Invoke(adUnitId, notInitializedError);
        });
        return;
    }
    Unit& unit = units_[adUnitId];
    // A unit that is loading, ready or showing ignores the call without an event, so a ready ad is
    // kept and loads counts only accepted requests.
    if (unit.phase != Phase::Idle) return;
    unit.phase = Phase::Loading;
    ++unit.loads;
    Post(settings_.loadDelaySeconds, [adUnitId](LocalAdNetwork& self) { self.FinishLoad(adUnitId); });
}

void LocalAdNetwork::FinishLoad(const std::string& adUnitId) {
    Unit& unit = units_[adUnitId];
    if (unit.phase != Phase::Loading) return;
    // Spelled out rather than a standard distribution, whose draws differ between standard libraries.
    const float draw = static_cast<float>(random_() >> 8) / static_cast<float>(1U << 24);
    // The draw is the top 24 bits of a 32-bit number over 2^24, which a float holds exactly, so it
    // lies in [0, 1): a rate of 1 fills every load and a rate of 0 fills none. Each finished load
    // uses one number, so the order of loads matters to a seeded replay.
    const bool filled = draw < settings_.fillRate;
    if (!filled) {
        // The phase changes before the event, so a handler can call LoadRewardedAd straight away
        // and have it accepted.
        unit.phase = Phase::Idle;
        OnRewardedAdLoadFailedEvent.Invoke(adUnitId, noFillError);
        return;
    }
    unit.phase = Phase::Ready;
    ++unit.fills;
    OnRewardedAdLoadedEvent.Invoke(adUnitId);
}

void LocalAdNetwork::ShowRewardedAd(const std::string& adUnitId) {
    if (!IsRewardedAdReady(adUnitId)) {
        Post(0, [adUnitId](LocalAdNetwork& self) {
            self.OnRewardedAdFailedToDisplayEvent.Invoke(adUnitId, notReadyError);
        });
        return;
    }
    Unit& unit = units_[adUnitId];
    unit.phase = Phase::Showing;
    ++unit.shows;
    // The overlay's callbacks hold the network weakly, because the overlay can still be open after
    // the network has been replaced or reset.
    std::weak_ptr<LocalAdNetwork> weak = weak_from_this();
    AdOverlay::Open(
        settings_.rewardSeconds,
        [weak, adUnitId] {
            // The reward leaves the phase at Showing; only closing the overlay frees the unit for
            // another load.
            if (auto self = weak.lock()) {
                self->Post(0, [adUnitId](LocalAdNetwork& network) {
                    network.OnRewardedAdReceivedRewardEvent.Invoke(adUnitId, AdReward{"continue", 1});
                });
            }
        },
        [weak, adUnitId] {
            if (auto self = weak.lock())
                self->Post(0, [adUnitId](LocalAdNetwork& network) { network.FinishShow(adUnitId); });
        });
    Post(0, [adUnitId](LocalAdNetwork& self) { self.OnRewardedAdDisplayedEvent.Invoke(adUnitId); });
}

void LocalAdNetwork::FinishShow(const std::string& adUnitId) {
    // Runs whether or not the reward was earned. The shown ad is used up, so the unit needs a new
    // load, which a handler of the hidden event may request at once.
    units_[adUnitId].phase = Phase::Idle;
    OnRewardedAdHiddenEvent.Invoke(adUnitId);
}

void LocalAdNetwork::ShowMediationDebugger() {
    std::weak_ptr<LocalAdNetwork> weak = weak_from_this();
    MediationDebuggerOverlay::Open([weak] {
        auto self = weak.lock();
        return self ? self->StatusReport() : std::string("The ad network has shut down.");
    });
}

std::string LocalAdNetwork::StatusReport() const {
    std::ostringstream out;
    out << "Network: local ad network\n";
    // Only the key's length is printed, not the key itself.
    out << "SDK key: "
        << (sdkKey_.empty() ? "missing" : "set, " + std::to_string(sdkKey_.size()) + " characters") << '\n';
    // initialized_ is tested first because initializing_ stays true after the start has finished.
    out << "Initialised: " << (initialized_ ? "yes" : initializing_ ? "starting" : "no") << '\n';
    out << "Fill rate: " << settings_.fillRate << ", load delay: " << settings_.loadDelaySeconds
        << " s, reward after: " << settings_.rewardSeconds << " s\n";
    if (units_.empty()) out << "No rewarded ad unit used yet\n";
    for (const auto& [id, unit] : units_) {
        out << "Rewarded " << Engine::InputGates::PrintableForLog(id, 40) << ": " << PhaseName(unit.phase)
            << ", loads " << unit.loads << ", fills " << unit.fills << ", shows " << unit.shows << '\n';
    }
    return out.str();
}

const char* LocalAdNetwork::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Idle:
            return "idle";
        case Phase::Loading:
            return "loading";
        case Phase::Ready:
            return "ready";
        case Phase::Showing:
            return "showing";
    }
    // Reached only by a value outside the enumerators.
    return "idle";
}

void LocalAdNetwork::Post(double delay, std::function<void(LocalAdNetwork&)> work) {
    // weak_from_this is empty unless a shared_ptr owns the network, and then the work would never
    // run, so the network must be created with make_shared or the like.
    std::weak_ptr<LocalAdNetwork> weak = weak_from_this();
    timer_.PostAfter(delay, [weak, work = std::move(work)] {
        if (auto self = weak.lock()) work(*self);
    });
}

}  // namespace Platform
