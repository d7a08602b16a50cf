/*
 * Takes the headless device's time from the engine's real-time clock.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include "engine/core/Time.h"

namespace Engine {

double HeadlessAudioDevice::Now() const {
    return Time::realtimeAsDouble();
}

}  // namespace Engine
