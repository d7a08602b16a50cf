#pragma once

namespace Halvex::Spiralrun {

// The game's component and record types, for its scene and prefab files. Calling it again changes
// nothing.
void RegisterTypes();

}  // namespace Halvex::Spiralrun
