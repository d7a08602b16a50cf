#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace Engine {

class Mesh;

// Draws the object's MeshFilter mesh with a material. sharedMaterial may be shared; material()
// gives this renderer its own instance on first use, so edits touch only this object.
class MeshRenderer final : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    static void Describe(TypeBuilder<MeshRenderer>& type);

    std::shared_ptr<Material> sharedMaterial;

    [[nodiscard]] Material* material();
    void material(std::shared_ptr<Material> value);

    // The mesh bounds in world space (what culling tests); empty when there is no mesh.
    [[nodiscard]] Bounds bounds() const;
    [[nodiscard]] const Mesh* DrawnMesh() const;

    // Renderers that are enabled and active, in the order they became so.
    [[nodiscard]] static const std::vector<MeshRenderer*>& Active();

    ~MeshRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> instance_;
};

}  // namespace Engine
