#pragma once

namespace Engine {

// Seconds of playback of one channel, read against a device's clock: runs from a start offset,
// stands still while paused.
class PlaybackClock {
public:
    void Start(double offsetSeconds, double now);
    void Pause(double now);
    void Resume(double now);
    [[nodiscard]] double Elapsed(double now) const;
    [[nodiscard]] bool paused() const { return paused_; }

private:
    double banked_ = 0;  // playback before the current run
    double runningSince_ = 0;
    bool paused_ = false;
};

}  // namespace Engine
