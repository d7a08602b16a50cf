#pragma once

#include <string_view>

namespace Engine {

// Volumes of named groups of sources (such as music and effects), so each group can be turned
// down as a whole: a source's gain on its channel is its own volume times its group's volume.
// Sources outside any group (the empty name) play at their own volume. Main thread only.
class AudioMixer {
public:
    AudioMixer() = delete;

    // Linear, clamped to [0, 1]; applied at once to every channel of the group on the current device.
    static void SetGroupVolume(std::string_view group, float volume);
    // 1 for a group whose volume was never set.
    [[nodiscard]] static float GroupVolume(std::string_view group);
    // Every group back to 1 (a new audio module starts from here).
    static void Reset();
};

}  // namespace Engine
