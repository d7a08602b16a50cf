/*
 * Runs a timed full-screen overlay that reports back through two callbacks. Open builds the canvas
 * and its widgets, then each update takes the elapsed time off the seconds left and, at zero, runs
 * the reward callback once. The close button and the Escape key both go through Close, which asks
 * for the overlay's object to be destroyed and then runs the close callback. An early close
 * reaches the opener through the close callback alone.
 */
#include "sdk/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/localization/Localization.h"
#include "sdk/overlay/OverlayBuilder.h"

namespace Platform {

ENGINE_DEFINE_COMPONENT(AdOverlay)

void AdOverlay::Describe(Engine::TypeBuilder<AdOverlay>& type) {
    type.Name("Platform.AdOverlay");
}

AdOverlay* AdOverlay::Open(float rewardSeconds, std::function<void()> onRewarded,
                           std::function<void()> onClosed) {
    Engine::GameObject* root = OverlayBuilder::CreateCanvas("AdOverlay", {0.02f, 0.02f, 0.05f, 1.0f});
    auto* overlay = root->AddComponent<AdOverlay>();
    // A negative duration counts as zero, so the first update that gets past the Escape check
    // gives the reward.
    overlay->secondsLeft_ = std::max(rewardSeconds, 0.0f);
    overlay->onRewarded_ = std::move(onRewarded);
    overlay->onClosed_ = std::move(onClosed);
    OverlayBuilder::Label(*root, "Title", Localization::GetTranslation("Ad/Title"), 96, {0, 220},
                          {1400, 140});
    OverlayBuilder::Panel(*root, "Video", {0, -40}, {960, 300}, {0.10f, 0.12f, 0.22f, 1.0f});
    overlay->countdown_ = OverlayBuilder::Label(*root, "Countdown", "", 56, {0, -260}, {1200, 90});
    // The reward comes however long the video was watched: a countdown alone reads as if closing
    // early forfeits it.
    OverlayBuilder::Label(*root, "CloseHint", Localization::GetTranslation("Ad/CloseKeepsReward"), 44,
                          {0, -380}, {1700, 80});
    Engine::Button* close = OverlayBuilder::Button(
        *root, "CloseButton", Localization::GetTranslation("Ad/Close"), {790, 460}, {280, 100});
    close->OnClicked.Add([overlay] { overlay->Close(); });
    overlay->ShowCountdown();
    return overlay;
}

void AdOverlay::Close() {
    // The button and the Escape key can both ask to close; only the first gets through, so
    // onClosed runs at most once.
    if (closed_) return;
    closed_ = true;
    // Moved to a local first, so the call below does not depend on this component outliving
    // Destroy.
    auto onClosed = std::move(onClosed_);
    Engine::Object::Destroy(gameObject());
    if (onClosed) onClosed();
}

void AdOverlay::OnUpdate() {
    // The back key closes a video, as the close button does.
    if (Engine::Input::GetKeyDown(Engine::Key::Escape)) {
        Close();
        return;
    }
    if (closed_ || rewarded_) return;
    secondsLeft_ = std::max(secondsLeft_ - Engine::Time::unscaledDeltaTime(), 0.0f);
    if (secondsLeft_ <= 0) {
        // Set before the callback, so the reward is given once and ShowCountdown below switches to
        // the ended text.
        rewarded_ = true;
        if (onRewarded_) onRewarded_();
    }
    ShowCountdown();
}

void AdOverlay::ShowCountdown() {
    if (!countdown_) return;
    // Rounded up: 4.2 seconds left reads 5, and 0.3 still reads 1.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(secondsLeft_)));
    countdown_->text = rewarded_ ? Localization::GetTranslation("Ad/Ended")
                                 : Localization::GetTranslation("Ad/EndsIn", {{"SECONDS", seconds}});
}

}  // namespace Platform
