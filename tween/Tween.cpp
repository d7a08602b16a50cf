/*
 * Advances a tween frame by frame: Update picks the clock, uses up the delay, then moves t and
 * hands the eased value to SetValue. The setters return the tween for chaining, so a shared_ptr
 * must already own it.
 */
#include "tween/Tween.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Halvex::SimpleTween {

// NaN fails this comparison too and becomes the minimum; Update divides by the result.
Tween::Tween(float seconds) : duration(seconds >= minimumDuration ? seconds : minimumDuration) {}

std::shared_ptr<Tween> Tween::OnCompleted(SimpleTween::Callback onCompleted) {
    callback = std::move(onCompleted);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::Delay(float seconds) {
    delay = seconds;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::Ease(Easing curve) {
    ease = curve;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::UseRealTime(bool realTime) {
    useRealTime = realTime;
    return shared_from_this();
}

void Tween::Update(float scaledDeltaTime) {
    const float deltaTime = useRealTime ? Engine::Time::unscaledDeltaTime() : scaledDeltaTime;
    if (delay > 0.0f) {
        // The frame that ends the delay does not count towards progress.
        delay -= deltaTime;
        return;
    }
    // A 0.1 s frame of a 0.5 s tween adds 0.2; the clamp makes a long last frame end exactly at 1.
    t = std::clamp(t + deltaTime / duration, 0.0f, 1.0f);
    SetValue(CalcEase(t));
}

}  // namespace Halvex::SimpleTween
