#pragma once

#include "engine/audio/AudioDevice.h"

namespace Engine {

// Plays nothing, but keeps time like a real device: the playback clock follows the engine's real
// time, so pauses and fades behave the same with the game's time scale at 0. Used in tests,
// headless runs and when no sound card can be opened.
class HeadlessAudioDevice final : public AudioDevice {
public:
    [[nodiscard]] std::string_view Name() const override { return "headless"; }

protected:
    [[nodiscard]] double Now() const override;
};

}  // namespace Engine
