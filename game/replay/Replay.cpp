/*
 * Reads a recorded track in two ways: At searches it by distance, which needs samples in ascending
 * order, and DistanceAfter indexes it by step, which needs one sample per trackInterval steps from
 * step 0.
 */
#include "game/replay/Replay.h"

#include <algorithm>
#include <cmath>

namespace Halvex::Spiralrun {

namespace {

// The shorter way round from a to b.
float LerpDegrees(float a, float b, float t) {
    // From 350 to 10 the difference of -340 becomes 20, so halfway is 360, which wraps to 0.
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    float angle = std::fmod(a + delta * t, 360.0f);
    return angle < 0 ? angle + 360.0f : angle;
}

}  // namespace

Replay::Sample Replay::At(float along) const {
    if (track.empty()) return {};
    const auto after = std::upper_bound(track.begin(), track.end(), along,
                                        [](float d, const Sample& s) { return d < s.distance; });
    if (after == track.begin()) return track.front();
    if (after == track.end()) return track.back();
    const Sample& a = *(after - 1);
    const Sample& b = *after;
    // A switch between the tube and the pole is not blended: the craft jumps there too.
    if (a.inside != b.inside || b.distance <= a.distance) return a;
    const float t = (along - a.distance) / (b.distance - a.distance);
    return {along, LerpDegrees(a.rollDegrees, b.rollDegrees, t), a.inside};
}

float Replay::DistanceAfter(std::size_t steps) const {
    if (track.empty()) return 0;
    // Step 25 falls halfway between samples 2 and 3.
    const std::size_t index = steps / trackInterval;
    // No later sample is left to blend towards, so the last one holds until the final step yields
    // the full distance.
    if (index + 1 >= track.size()) return steps >= Steps() ? distance : track.back().distance;
    const float t = static_cast<float>(steps % trackInterval) / static_cast<float>(trackInterval);
    return track[index].distance + (track[index + 1].distance - track[index].distance) * t;
}

}  // namespace Halvex::Spiralrun
