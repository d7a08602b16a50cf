#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace Halvex::Spiralrun {

// Something the craft collects when its probe touches it; applied once, then removed.
class Interactable : public Engine::Component {
    ENGINE_COMPONENT(Interactable)
public:
    static void Describe(Engine::TypeBuilder<Interactable>& type);

    void OnCollected();
    virtual void Apply() = 0;
};

}  // namespace Halvex::Spiralrun
