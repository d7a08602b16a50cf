#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {
class Text;
}

namespace Platform {

// The local ad network's full-screen video: a title, a countdown of real time to the video's end, a
// line saying that closing it early still gives the reward, and a close button that works at any
// moment. Its texts are in the player's language.
class AdOverlay : public Engine::Component {
    ENGINE_COMPONENT(AdOverlay)
public:
    static void Describe(Engine::TypeBuilder<AdOverlay>& type);

    // Builds the overlay on its own canvas. onRewarded runs when the countdown ends, onClosed when
    // the player closes it (rewarded or not).
    static AdOverlay* Open(float rewardSeconds, std::function<void()> onRewarded,
                           std::function<void()> onClosed);

    void Close();
    [[nodiscard]] float SecondsLeft() const { return secondsLeft_; }
    [[nodiscard]] bool Rewarded() const { return rewarded_; }

    void OnUpdate() override;

private:
    void ShowCountdown();

    float secondsLeft_ = 0;
    bool rewarded_ = false;
    bool closed_ = false;
    Engine::Ref<Engine::Text> countdown_;
    std::function<void()> onRewarded_;
    std::function<void()> onClosed_;
};

}  // namespace Platform
