#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace Halvex::Spiralrun {

// Turns the camera toward a point ahead on the curving tube, with its up toward the tube's axis
// inside and away from it outside.
class CameraLookAhead : public Engine::Component {
    ENGINE_COMPONENT(CameraLookAhead)
public:
    static void Describe(Engine::TypeBuilder<CameraLookAhead>& type);

    float lookatDist = 20;
    bool insideTunnel = true;

    [[nodiscard]] bool InsideTunnel() const { return insideTunnel; }
    void InsideTunnel(bool value) { insideTunnel = value; }

    void OnUpdate() override;
};

}  // namespace Halvex::Spiralrun
