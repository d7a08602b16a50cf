#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeInfo.h"

namespace Halvex {

// Spins its object about a local axis at a steady rate in scaled time, so it stops while paused.
class Rotator : public Engine::Component {
    ENGINE_COMPONENT(Rotator)
public:
    static void Describe(Engine::TypeBuilder<Rotator>& type);

    float speed = 100;              // degrees per second
    Engine::Vector3 axis{0, 0, 1};  // in the object's own space

    void OnUpdate() override;
};

}  // namespace Halvex
