/*
 * Keeps the list of enabled renderers and gives each one its material, mesh and world bounds.
 * OnEnable and OnDisable maintain the list that Active returns, while the mesh is looked up on the
 * sibling MeshFilter at each call, so swapping it there needs no notice here.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/AssetCodec.h"

namespace Engine {
namespace {
// A function-local static is built on first use, so it does not depend on initialisation order
// across source files.
ActiveList<MeshRenderer>& Renderers() {
    static ActiveList<MeshRenderer> list;
    return list;
}
}  // namespace

ENGINE_DEFINE_COMPONENT(MeshRenderer)

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Name("MeshRenderer").Field("material", &MeshRenderer::sharedMaterial);
}

Material* MeshRenderer::material() {
    // Clones again whenever sharedMaterial was reassigned since the last call; with none set, a
    // default material without a shader is created.
    if (!instance_ || sharedMaterial != instance_) {
        instance_ = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
        sharedMaterial = instance_;
    }
    return instance_.get();
}

void MeshRenderer::material(std::shared_ptr<Material> value) {
    instance_ = value;
    sharedMaterial = std::move(value);
}

const Mesh* MeshRenderer::DrawnMesh() const {
    const auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = DrawnMesh();
    // A box of zero size at the object's position.
    if (!mesh) return Bounds{transform()->position(), Vector3(0.0f)};
    return mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

const std::vector<MeshRenderer*>& MeshRenderer::Active() {
    return Renderers().Items();
}

MeshRenderer::~MeshRenderer() {
    // The list holds raw pointers, so the renderer must not outlive its entry there.
    Renderers().Remove(this);
}

void MeshRenderer::OnEnable() {
    Renderers().Add(this);
}

void MeshRenderer::OnDisable() {
    Renderers().Remove(this);
}

}  // namespace Engine
