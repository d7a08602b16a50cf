/*
 * Gives the game read access to the shared TimeState and filters what it may write. Several
 * getters narrow doubles to float, which loses precision as a session grows; the AsDouble variants
 * do not.
 */
#include "engine/core/Time.h"

#include "engine/core/TimeState.h"

namespace Engine {

namespace {
TimeState& State() {
    return TimeState::Current();
}
}  // namespace

float Time::deltaTime() {
    return State().deltaTime;
}
float Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(State().time);
}
double Time::timeAsDouble() {
    return State().time;
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(State().realtime);
}
double Time::realtimeAsDouble() {
    return State().realtime;
}
float Time::timeScale() {
    return State().timeScale;
}
void Time::timeScale(float value) {
    State().timeScale = value < 0 ? 0 : value;
}
float Time::fixedDeltaTime() {
    return State().fixedDeltaTime;
}
void Time::fixedDeltaTime(float value) {
    // Zero or less is ignored: BeginFrame subtracts this value until the accumulator falls below
    // it, and would never finish.
    if (value > 0) State().fixedDeltaTime = value;
}
float Time::maximumDeltaTime() {
    return State().maximumDeltaTime;
}
void Time::maximumDeltaTime(float value) {
    // A cap of zero would hold scaled time at a standstill, so it is ignored too.
    if (value > 0) State().maximumDeltaTime = value;
}
void Time::RestartFixedSteps() {
    State().fixedAccumulator = 0;
}
std::int64_t Time::frameCount() {
    return State().frameCount;
}
bool Time::inFixedTimeStep() {
    return State().inFixedStep;
}

}  // namespace Engine
