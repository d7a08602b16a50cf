/*
 * Links a list of cheats to the CheatUnlocker on the same object. Enabling hands the unlocker the
 * password digests and salt from the deployment settings and subscribes to its results. A success
 * brings back the entered password, which is hashed again to find the cheat whose actions should
 * run. Disabling removes the subscriptions.
 */
#include "game/cheats/AllInOneCheats.h"

#include "engine/core/Log.h"
#include "engine/core/NullReferenceError.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/ActionListCodec.h"
#include "game/cheats/CheatUnlocker.h"
#include "game/services/MaxAdsManager.h"
#include "sdk/DeploymentSettings.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(AllInOneCheats)

void AllInOneCheats::Describe(Engine::TypeBuilder<AllInOneCheats>& type) {
    type.Name("Halvex.Spiralrun.AllInOneCheats")
        .Field("cheatsData", &AllInOneCheats::cheatsData)
        .Method("ShowMediation", &AllInOneCheats::ShowMediation);
}

// The settings key digests by the cheat's own name. An empty result means there is no entry, and
// both callers test for it.
std::string AllInOneCheats::DigestOf(const CheatData& cheat) {
    const auto& digests = Platform::DeploymentSettings::Current().cheatPasswordDigests;
    const auto found = digests.find(cheat.cheat);
    return found == digests.end() ? std::string() : found->second;
}

void AllInOneCheats::OnEnable() {
    unlocker_ = GetComponent<CheatUnlocker>();
    if (!unlocker_)
        throw Engine::NullReferenceError("AllInOneCheats needs a CheatUnlocker on '" + gameObject()->name() +
                                         "'");
    std::vector<std::string> passwords;
    for (const CheatData& cheat : cheatsData) {
        std::string digest = DigestOf(cheat);
        if (digest.empty()) {
            Engine::Log::Error("cheats: the deployment settings have no password digest for cheat \"" +
                               cheat.cheat + "\"");
            // One cheat without a digest is left out; the rest of the list still works.
            continue;
        }
        passwords.push_back(std::move(digest));
    }
    unlocker_->AllPasswords(std::move(passwords));
    // GetTargetMethod hashes with the salt from the same settings, so both sides must keep using
    // that one value for digests to match.
    unlocker_->passwordSalt = Platform::DeploymentSettings::Current().cheatSalt;
    unlocker_->OnCheatSuccessWithPassword.Add(this, &AllInOneCheats::OnSeqSuccess);
    unlocker_->OnCheatFailed.Add(this, &AllInOneCheats::OnSeqFailed);
}

void AllInOneCheats::OnDisable() {
    // Nothing was subscribed if OnEnable found no unlocker and threw.
    if (!unlocker_) return;
    unlocker_->OnCheatSuccessWithPassword.Remove(this, &AllInOneCheats::OnSeqSuccess);
    unlocker_->OnCheatFailed.Remove(this, &AllInOneCheats::OnSeqFailed);
}

// Returns a pointer into cheatsData, valid only while that list is unchanged, or null when no
// cheat matches.
const Engine::ActionList* AllInOneCheats::GetTargetMethod(const std::string& password) const {
    const std::string digest =
        CheatUnlocker::PasswordDigest(Platform::DeploymentSettings::Current().cheatSalt, password);
    const Engine::ActionList* found = nullptr;
    for (const CheatData& cheat : cheatsData) {
        const std::string expected = DigestOf(cheat);
        // The search does not stop at a match, so the last of several cheats sharing a digest
        // wins. The empty test keeps cheats without a digest out of the comparison.
        if (!expected.empty() && expected == digest) found = &cheat.targetMethod;
    }
    return found;
}

void AllInOneCheats::OnSeqSuccess(const std::string& password) {
    if (const Engine::ActionList* actions = GetTargetMethod(password)) actions->Invoke();
}

void AllInOneCheats::OnSeqFailed(const std::string& /*error*/) {
    // The failure texts are shown nowhere in this game.
}

void AllInOneCheats::ShowMediation() {
    // Until the ads SDK reports that it is initialized, this does nothing.
    if (MaxAdsManager::isSdkInitialized) MaxAdsManager::ShowDebugger();
}

}  // namespace Halvex::Spiralrun
