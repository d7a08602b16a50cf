/*
 * Hands the collider types to the type registry in one call, with the base Collider listed ahead
 * of the types derived from it.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterPhysicsTypes() {
    TypeRegistry::Register<Collider, BoxCollider, MeshCollider, SphereCollider>();
}

}  // namespace Engine
