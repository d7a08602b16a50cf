/*
 * Registers the abstract layout base under its name, with no fields to describe.
 */
#include "engine/ui/LayoutController.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(LayoutController)

void LayoutController::Describe(TypeBuilder<LayoutController>& type) {
    type.Name("LayoutController");
}

}  // namespace Engine
