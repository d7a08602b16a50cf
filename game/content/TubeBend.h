#pragma once

#include "engine/core/Math.h"

namespace Halvex::Spiralrun {

// The tube's lateral curve, shared by the CPU (placement, camera, culling) and the bend shader,
// which repeats this exact expression order in single precision so both land on the same pixels.
class TubeBend {
public:
    // Offset of the tube's axis at world z for a course scrolled by `zOffset`; z of the result is 0.
    [[nodiscard]] static Engine::Vector3 Offset(float z, float zOffset, float bend, float bendFreq);

    // Global shader value names the bend shader reads.
    static constexpr const char* zOffsetName = "_ZOffset";
    static constexpr const char* bendName = "_Bend";
    static constexpr const char* bendFreqName = "_BendFreq";
    static constexpr const char* cameraOffsetName = "_CameraOffset";
};

}  // namespace Halvex::Spiralrun
