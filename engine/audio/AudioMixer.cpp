/*
 * Keeps one process-wide table of group volumes and has the current device send its gains again
 * after a change. A group without an entry counts as 1, so Reset simply empties the table.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace Engine {

namespace {
// std::less<> lets find take a string_view directly; a string is built just when a group is first
// stored.
std::map<std::string, float, std::less<>>& Volumes() {
    static std::map<std::string, float, std::less<>> volumes;
    return volumes;
}
}  // namespace

void AudioMixer::SetGroupVolume(std::string_view group, float volume) {
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    auto& volumes = Volumes();
    if (auto it = volumes.find(group); it != volumes.end()) {
        it->second = clamped;
    } else {
        volumes.emplace(std::string(group), clamped);
    }
    AudioDevice::Current().RefreshGains();
}

float AudioMixer::GroupVolume(std::string_view group) {
    const auto& volumes = Volumes();
    const auto it = volumes.find(group);
    return it == volumes.end() ? 1.0f : it->second;
}

void AudioMixer::Reset() {
    Volumes().clear();
    AudioDevice::Current().RefreshGains();
}

}  // namespace Engine
