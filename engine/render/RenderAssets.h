#pragma once

namespace Engine {

// The render asset kinds: PNG textures, procedural meshes ("tubeShell", "box", "ringGap", "wedge",
// "quad", "craftHull"), procedural textures ("grid", "hexagons", "stripes", "gradient", "icon"),
// "shader", "material" and "sprite". Registered with the render types (RegisterRenderTypes).
class RenderAssets {
  public:
    static void RegisterKinds();
};

}  // namespace Engine
