#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace Halvex::Spiralrun {

// Moves the craft to the inside or the outside of the tube when the piece carrying it is created.
class SwitchInsideOutside : public Engine::Component {
    ENGINE_COMPONENT(SwitchInsideOutside)
public:
    static void Describe(Engine::TypeBuilder<SwitchInsideOutside>& type);

    bool insideTunnel = true;
    float playerRadius = 8;

    void OnCreate() override;
};

}  // namespace Halvex::Spiralrun
