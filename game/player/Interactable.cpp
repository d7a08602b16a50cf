/*
 * Runs the derived class's effect before destroying this component, so Apply still works on a live
 * one; the game object itself is not passed to Destroy.
 */
#include "game/player/Interactable.h"

#include "engine/reflect/TypeBuilder.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(Interactable)

void Interactable::Describe(Engine::TypeBuilder<Interactable>& type) {
    type.Name("Halvex.Spiralrun.Interactable");
}

void Interactable::OnCollected() {
    Apply();
    Engine::Object::Destroy(this);
}

}  // namespace Halvex::Spiralrun
