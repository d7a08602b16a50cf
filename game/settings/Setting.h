#pragma once

namespace Halvex::Spiralrun {

// A setting the player changes, as the settings announce it.
enum class Setting {
    Sound = 0,
    TiltSteering = 1,
    MusicVolume = 2,
    EffectsVolume = 3,
    ReduceFlashing = 4,
    CameraShake = 5,
    Theme = 6,
    Language = 7,
    KeyBindings = 8,
};

}  // namespace Halvex::Spiralrun
