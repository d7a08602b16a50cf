/*
 * Keeps the times of shown flashes, oldest first, and refuses another while maxFlashes are still
 * inside the window.
 */
#include "game/flow/FlashRateLimiter.h"

namespace Halvex::Spiralrun {

bool FlashRateLimiter::TryFlash(double now) {
    while (!shown_.empty() && shown_.front() <= now - windowSeconds) shown_.pop_front();
    if (shown_.size() >= static_cast<std::size_t>(maxFlashes)) return false;
    shown_.push_back(now);
    return true;
}

}  // namespace Halvex::Spiralrun
