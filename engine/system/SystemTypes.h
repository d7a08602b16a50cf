#pragma once

namespace Engine {

// The system library's component types, for scene files: PlatformActivation. Calling it again
// changes nothing.
void RegisterSystemTypes();

}  // namespace Engine
