#pragma once

namespace Engine {

// The interface library's component types and its font asset kind, for scene and asset files.
// Calling it again changes nothing.
void RegisterUiTypes();

}  // namespace Engine
