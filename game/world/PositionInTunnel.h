#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeInfo.h"

namespace Halvex::Spiralrun {

// Keeps an object on the tube's curve, for objects whose material does not bend them.
class PositionInTunnel : public Engine::Component {
    ENGINE_COMPONENT(PositionInTunnel)
public:
    static void Describe(Engine::TypeBuilder<PositionInTunnel>& type);

    Engine::Vector3 startOffset{0, 0, 0};

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace Halvex::Spiralrun
