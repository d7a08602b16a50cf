#pragma once

namespace Engine {

// The render library's component types and asset kinds (procedural meshes and textures, shaders,
// materials, sprites, PNG files), for scene and asset files. Calling it again changes nothing.
void RegisterRenderTypes();

}  // namespace Engine
