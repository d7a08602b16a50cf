/*
 * Stores the settings of a tween; the chainable calls assign one field and hand back the same
 * shared handle, so they can be strung together in any order.
 */
#include "game/tween/Tween.h"

namespace Halvex::SimpleTween {

// The comparison is written so that NaN, which fails it, takes the minimum too.
Tween::Tween(float seconds) : duration(seconds >= minimumDuration ? seconds : minimumDuration) {}

std::shared_ptr<Tween> Tween::OnCompleted(SimpleTween::Callback onCompleted) {
    callback = std::move(onCompleted);
    // Needs a shared_ptr to own the tween already; otherwise shared_from_this throws.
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

}  // namespace Halvex::SimpleTween
