/*
 * Adds Transform, the one component type registered here, to the type registry.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterCoreTypes() {
    TypeRegistry::Register<Transform>();
}

}  // namespace Engine
