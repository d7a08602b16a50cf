#pragma once

namespace Engine {

// Teaches the asset database to load clips: ".wav" and ".ogg" files, and "synth" note scores
// rendered when loaded. A clip is named by its file's stem unless the score names it.
class AudioAssetKinds {
public:
    static void Register();
};

}  // namespace Engine
