#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/GpuResource.h"
#include "engine/scene/Asset.h"

namespace Engine {

// Triangles with per-vertex positions, normals, uv and colours, and the bounds culling uses.
// Edits take effect on the GPU at the next draw; set bounds after the vertices to widen them.
class Mesh final : public Asset {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;

    [[nodiscard]] const Bounds& bounds() const { return bounds_; }
    void bounds(const Bounds& value) { bounds_ = value; }
    void RecalculateBounds();
    void RecalculateNormals();
    // Marks the vertex data edited, so the device uploads it again.
    void MarkChanged() { ++version_; }
    void Clear();
    [[nodiscard]] int vertexCount() const { return static_cast<int>(vertices.size()); }

    // A copy with its own GPU state (MeshFilter::mesh()).
    [[nodiscard]] std::shared_ptr<Mesh> Clone() const;

    [[nodiscard]] std::uint64_t version() const { return version_; }
    std::unique_ptr<GpuResource>& Gpu() const { return gpu_; }

private:
    Bounds bounds_;
    std::uint64_t version_ = 1;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace Engine
