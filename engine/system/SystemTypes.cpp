/*
 * Enters PlatformActivation in the type registry, through which scene files can use it.
 */
#include "engine/system/SystemTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/system/PlatformActivation.h"

namespace Engine {

void RegisterSystemTypes() {
    TypeRegistry::Register<PlatformActivation>();
}

}  // namespace Engine
