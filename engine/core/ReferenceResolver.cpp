/*
 * Finds the resolver by casting the load context across, so only a context class that also derives
 * from ReferenceResolver supports object references.
 */
#include "engine/core/ReferenceResolver.h"

#include "engine/reflect/LoadContext.h"

namespace Engine {

ReferenceResolver& ReferenceResolver::Of(LoadContext& context) {
    auto* resolver = dynamic_cast<ReferenceResolver*>(&context);
    if (resolver == nullptr) context.Fail("object references need a scene or prefab file to point into");
    return *resolver;
}

}  // namespace Engine
