#pragma once

#include <memory>

namespace Engine {

class Asset;
class AssetParams;

// The render asset kinds: PNG textures, procedural meshes ("box", "ringGap", "wedge", "quad"),
// procedural textures ("grid", "hexagons", "stripes", "gradient"), "shader", "material" and
// "sprite". Registered with the render types (RegisterRenderTypes).
class RenderAssets {
public:
    using Maker = std::shared_ptr<Asset> (*)(const AssetParams& params);

    static void RegisterKinds();
    // A procedural kind of another library, made from its file's parameters; a mesh's
    // "boundsPadding" widens its bounds as for the render library's own kinds.
    static void RegisterKind(const char* kind, Maker make);
};

}  // namespace Engine
