#include "game/player/Interactable.h"

namespace Halvex::Spiralrun {

void Interactable::Describe(Engine::TypeBuilder<Interactable>& type) {
    type.Name("Halvex.Spiralrun.Interactable");
}

void Interactable::OnCollected() {
    Apply();
    Engine::Object::Destroy(this);
}

}  // namespace Halvex::Spiralrun
