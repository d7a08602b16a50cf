#pragma once

namespace Engine {

// The physics library's component types, for scene files: the colliders. Calling it again changes
// nothing.
void RegisterPhysicsTypes();

}  // namespace Engine
