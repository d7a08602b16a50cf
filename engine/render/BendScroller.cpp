/*
 * Scrolls the child pieces towards negative z and publishes the bend parameters as shader globals.
 * Each update advances zOffset_ and the pieces by the same distance, then publishes, so shaders
 * get the offset that matches the new positions.
 */
#include "engine/render/BendScroller.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Shader.h"
#include "engine/render/TubeBend.h"

namespace Engine {

void BendScroller::Describe(TypeBuilder<BendScroller>& type) {
    type.Name("BendScroller")
        .Field("speed", &BendScroller::speed)
        .Field("bend", &BendScroller::bend)
        .Field("bendFreq", &BendScroller::bendFreq)
        .Field("pieceLength", &BendScroller::pieceLength);
}

void BendScroller::Publish() const {
    // Evaluated at z = 0 with the current scroll and sent along with the values it was computed
    // from, so the globals stay consistent.
    const Vector3 cameraOffset = TubeBend::Offset(0.0f, zOffset_, bend, bendFreq);
    Shader::SetGlobalFloat(TubeBend::zOffsetName, zOffset_);
    Shader::SetGlobalFloat(TubeBend::bendName, bend);
    Shader::SetGlobalFloat(TubeBend::bendFreqName, bendFreq);
    Shader::SetGlobalVector(TubeBend::cameraOffsetName, Vector4(cameraOffset, 0.0f));
}

void BendScroller::OnEnable() {
    Publish();
}

void BendScroller::OnUpdate() {
    const float d = speed * Time::deltaTime();
    zOffset_ += d;
    const auto& pieces = transform()->Children();
    // The run's full length, assuming pieces laid end to end. With four pieces of length 10 it is
    // 40: a piece moving from -9.5 to -10.5 passes -10 and lands at 29.5, keeping its spacing.
    const float loop = pieceLength * static_cast<float>(pieces.size());
    for (Transform* piece : pieces) {
        Vector3 p = piece->localPosition();
        p.z -= d;
        // A piece wholly behind the camera goes back to the far end of the run.
        if (p.z < -pieceLength) p.z += loop;
        piece->localPosition(p);
    }
    Publish();
}

// Shader globals outlive this component, so they return to an unbent state for whatever is drawn
// next.
void BendScroller::OnDestroy() {
    Shader::SetGlobalFloat(TubeBend::zOffsetName, 0.0f);
    Shader::SetGlobalFloat(TubeBend::bendName, 0.0f);
    Shader::SetGlobalFloat(TubeBend::bendFreqName, 1.0f);
    Shader::SetGlobalVector(TubeBend::cameraOffsetName, Vector4(0.0f));
}

}  // namespace Engine
