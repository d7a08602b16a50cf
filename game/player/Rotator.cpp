#include "game/player/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Halvex {

void Rotator::Describe(Engine::TypeBuilder<Rotator>& type) {
    type.Name("Halvex.Rotator").Field("speed", &Rotator::speed).Field("axis", &Rotator::axis);
}

void Rotator::OnUpdate() {
    transform()->Rotate(axis * speed * Engine::Time::deltaTime(), Engine::Space::Self);
}

}  // namespace Halvex
