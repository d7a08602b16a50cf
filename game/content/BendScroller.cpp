/*
 * Scrolls the child pieces by moving each one toward negative z, while zOffset_ grows by the same
 * distance and is published with the bend values. OnEnable publishes once so the globals hold
 * before the first update.
 */
#include "game/content/BendScroller.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Shader.h"
#include "game/content/TubeBend.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(BendScroller)

void BendScroller::Describe(Engine::TypeBuilder<BendScroller>& type) {
    type.Name("Halvex.Spiralrun.BendScroller")
        .Field("speed", &BendScroller::speed)
        .Field("bend", &BendScroller::bend)
        .Field("bendFreq", &BendScroller::bendFreq)
        .Field("pieceLength", &BendScroller::pieceLength);
}

void BendScroller::Publish() const {
    const Engine::Vector3 cameraOffset = TubeBend::Offset(0.0f, zOffset_, bend, bendFreq);
    Engine::Shader::SetGlobalFloat(TubeBend::zOffsetName, zOffset_);
    Engine::Shader::SetGlobalFloat(TubeBend::bendName, bend);
    Engine::Shader::SetGlobalFloat(TubeBend::bendFreqName, bendFreq);
    Engine::Shader::SetGlobalVector(TubeBend::cameraOffsetName, Engine::Vector4(cameraOffset, 0.0f));
}

void BendScroller::OnEnable() {
    Publish();
}

void BendScroller::OnUpdate() {
    const float d = speed * Engine::Time::deltaTime();
    zOffset_ += d;
    const auto& pieces = transform()->Children();
    // The full run's length, so a wrapped piece lands right behind the last one. With four pieces
    // of 50 the loop is 200, and a piece at -50.5 moves to 149.5.
    const float loop = pieceLength * static_cast<float>(pieces.size());
    for (Engine::Transform* piece : pieces) {
        Engine::Vector3 p = piece->localPosition();
        p.z -= d;
        // A piece wholly behind the camera goes back to the far end of the run.
        if (p.z < -pieceLength) p.z += loop;
        piece->localPosition(p);
    }
    Publish();
}

void BendScroller::OnDestroy() {
    // A zero bend makes the offset zero at any frequency, so whatever is drawn with these globals
    // afterwards is straight.
    Engine::Shader::SetGlobalFloat(TubeBend::zOffsetName, 0.0f);
    Engine::Shader::SetGlobalFloat(TubeBend::bendName, 0.0f);
    Engine::Shader::SetGlobalFloat(TubeBend::bendFreqName, 1.0f);
    Engine::Shader::SetGlobalVector(TubeBend::cameraOffsetName, Engine::Vector4(0.0f));
}

}  // namespace Halvex::Spiralrun
