#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Mesh.h"

namespace Engine {

// Holds the mesh an object draws. sharedMesh may be shared by many objects; mesh() gives this
// component its own copy on first use (and from then on sharedMesh is that copy).
class MeshFilter final : public Component {
    ENGINE_COMPONENT(MeshFilter)
public:
    static void Describe(TypeBuilder<MeshFilter>& type);

    std::shared_ptr<Mesh> sharedMesh;

    [[nodiscard]] Mesh* mesh();
    void mesh(std::shared_ptr<Mesh> value);

private:
    std::shared_ptr<Mesh> instance_;
};

}  // namespace Engine
