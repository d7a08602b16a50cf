/*
 * Replaces a shared mesh with a private clone when mesh() is first called, or with an empty mesh
 * if there is none.
 */
#include "engine/render/MeshFilter.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/AssetCodec.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(MeshFilter)

void MeshFilter::Describe(TypeBuilder<MeshFilter>& type) {
    type.Name("MeshFilter").Field("mesh", &MeshFilter::sharedMesh);
}

Mesh* MeshFilter::mesh() {
    // Assigning sharedMesh directly makes the pointers differ, so the next call clones again.
    if (!instance_ || sharedMesh != instance_) {
        instance_ = sharedMesh ? sharedMesh->Clone() : std::make_shared<Mesh>();
        if (sharedMesh) instance_->name = sharedMesh->name + " Instance";
        sharedMesh = instance_;
    }
    return instance_.get();
}

void MeshFilter::mesh(std::shared_ptr<Mesh> value) {
    // Setting both pointers makes mesh() return this very object without cloning.
    instance_ = value;
    sharedMesh = std::move(value);
}

}  // namespace Engine
