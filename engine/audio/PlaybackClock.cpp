/*
 * Computes playback time on demand from the seconds banked at the last pause plus the current run,
 * so nothing has to tick.
 */
#include "engine/audio/PlaybackClock.h"

#include <algorithm>

namespace Engine {

void PlaybackClock::Start(double offsetSeconds, double now) {
    banked_ = offsetSeconds;
    runningSince_ = now;
    paused_ = false;
}

void PlaybackClock::Pause(double now) {
    if (paused_) return;
    // Elapsed must be read before paused_ is set; afterwards it would return the old banked value.
    banked_ = Elapsed(now);
    paused_ = true;
}

void PlaybackClock::Resume(double now) {
    if (!paused_) return;
    runningSince_ = now;
    paused_ = false;
}

// Start(2, 10) and Pause(13) bank 5 seconds; after Resume(20), Elapsed(21) is 6. A clock reading
// earlier than the run's start adds 0.
double PlaybackClock::Elapsed(double now) const {
    return paused_ ? banked_ : banked_ + std::max(0.0, now - runningSince_);
}

}  // namespace Engine
