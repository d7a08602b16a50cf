/*
 * Keeps just the value and time of the last raw change; Value computes the easing from them, and
 * SetRaw moves this anchor before switching the target.
 */
#include "engine/input/SmoothedAxis.h"

#include <algorithm>

namespace Engine {
namespace {
float MoveTowards(float from, float to, float step) {
    if (from < to) return std::min(from + step, to);
    return std::max(from - step, to);
}
}  // namespace

void SmoothedAxis::SetRaw(float raw, double now) {
    if (raw == raw_) return;
    float value = Value(now);
    // From 0.6, a raw value of -1 restarts at 0 and arrives a third of a second later.
    if ((raw > 0.0f && value < 0.0f) || (raw < 0.0f && value > 0.0f)) value = 0.0f;
    anchorValue_ = value;
    anchorTime_ = now;
    raw_ = raw;
}

float SmoothedAxis::Value(double now) const {
    const auto elapsed = static_cast<float>(std::max(0.0, now - anchorTime_));
    const float rate = raw_ == 0.0f ? gravity : sensitivity;
    return MoveTowards(anchorValue_, raw_, rate * elapsed);
}

void SmoothedAxis::Reset() {
    *this = SmoothedAxis{};
}

}  // namespace Engine
