#pragma once

namespace Halvex::Spiralrun {

// The game's component and record types and its asset kinds, for its scene, prefab and asset files.
// Calling it again changes nothing.
void RegisterTypes();

}  // namespace Halvex::Spiralrun
