/*
 * Turns its object each frame by axis times speed times frame time, so a longer axis vector also
 * spins it faster.
 */
#include "game/player/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace Halvex {

ENGINE_DEFINE_COMPONENT(Rotator)

void Rotator::Describe(Engine::TypeBuilder<Rotator>& type) {
    type.Name("Halvex.Rotator").Field("speed", &Rotator::speed).Field("axis", &Rotator::axis);
}

void Rotator::OnUpdate() {
    transform()->Rotate(axis * speed * Engine::Time::deltaTime(), Engine::Space::Self);
}

}  // namespace Halvex
