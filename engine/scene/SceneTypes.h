#pragma once

namespace Engine {

// The scene library's part of start-up: the prefab asset kind, and the scene manager that every
// runtime made from then on gets. Call it before making a runtime; calling it again changes nothing.
void RegisterSceneTypes();

}  // namespace Engine
