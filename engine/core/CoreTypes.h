#pragma once

namespace Engine {

// The core library's component types, for scene files: Transform. Calling it again changes nothing.
void RegisterCoreTypes();

}  // namespace Engine
