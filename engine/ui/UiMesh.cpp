/*
 * Gathers the interface's quads into vertex, index and batch arrays and cuts away those hidden by
 * a full-screen cover. Each quad takes exactly four vertices and six indices, so a quad's number
 * gives its place in both arrays; the search and the cut rely on this. DropCovered belongs after
 * the last AddQuad, and CoverAlone reads the flag it leaves until Clear resets it.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>

namespace Engine {

void UiMesh::Clear() {
    covered_ = false;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

bool UiMesh::DropCovered(const Vector2& screenSize, const SolidTexel& solid) {
    std::size_t quads = vertices_.size() / 4;
    std::size_t batch = batches_.size();
    // Goes from the last quad drawn to the first, so the topmost cover is found and the most is
    // dropped. The batch cursor only moves down with it: with batches starting at indices 0 and
    // 12, quad 1 gives 12 / 6 = 2 > 1, so the cursor steps back to the first batch.
    while (quads > 0) {
        const std::size_t quad = quads - 1;
        while (batch > 0 && batches_[batch - 1].firstIndex / 6 > quad) --batch;
        if (batch > 0 && IsPlain(quad, batches_[batch - 1], solid) && CoversScreen(quad, screenSize)) {
            KeepFrom(quad);
            covered_ = true;
            return true;
        }
        quads = quad;
    }
    return false;
}

std::optional<Color> UiMesh::CoverAlone() const {
    // The cut makes the cover the first quad, so four vertices in all mean nothing lies over it.
    if (!covered_ || vertices_.size() != 4) return std::nullopt;
    for (const UiVertex& corner : vertices_) {
        if (corner.color != vertices_[0].color) return std::nullopt;
    }
    return vertices_[0].color;
}

// A textured quad may be see-through anywhere; only plain colour is known opaque.
bool UiMesh::IsPlain(std::size_t quad, const Batch& batch, const SolidTexel& solid) const {
    if (!batch.texture) return true;
    if (batch.texture != solid.texture) return false;
    // The corners must all sit on the solid texel; then interpolation between them samples nothing
    // else.
    for (std::size_t i = quad * 4; i < quad * 4 + 4; ++i) {
        if (vertices_[i].uv != solid.uv) return false;
    }
    return true;
}

// Corners are lower-left, upper-left, upper-right, lower-right: an upright rectangle over the screen
// at full alpha.
bool UiMesh::CoversScreen(std::size_t quad, const Vector2& screenSize) const {
    const UiVertex* corner = &vertices_[quad * 4];
    for (int i = 0; i < 4; ++i) {
        if (corner[i].color.a < 1.0f) return false;
    }
    // Opposite corners 0 and 2 give the rectangle; the other two must match it exactly, which
    // rules out rotated or skewed quads.
    const float left = corner[0].position.x, bottom = corner[0].position.y;
    const float right = corner[2].position.x, top = corner[2].position.y;
    const bool upright = corner[1].position.x == left && corner[1].position.y == top &&
                         corner[3].position.x == right && corner[3].position.y == bottom;
    // A quarter pixel of slack for the canvas scale's rounding: every pixel centre is still inside.
    constexpr float slack = 0.25f;
    return upright && left <= slack && bottom <= slack && right >= screenSize.x - slack &&
           top >= screenSize.y - slack;
}

void UiMesh::KeepFrom(std::size_t quad) {
    const auto firstVertex = static_cast<std::uint32_t>(quad * 4);
    const auto firstIndex = static_cast<std::uint32_t>(quad * 6);
    vertices_.erase(vertices_.begin(), vertices_.begin() + firstVertex);
    indices_.erase(indices_.begin(), indices_.begin() + firstIndex);
    // Indices follow the vertices down: keeping from quad 3 removes 12 vertices and 18 indices,
    // and index 12 becomes 0.
    for (std::uint32_t& index : indices_) index -= firstVertex;
    std::vector<Batch> kept;
    for (Batch& batch : batches_) {
        const std::uint32_t end = batch.firstIndex + batch.indexCount;
        // Batches wholly before the cut vanish, and one that straddles it is shortened. With the
        // cut at index 12, a batch of 18 indices from 6 ends at 24 and becomes 12 indices from 0.
        if (end <= firstIndex) continue;
        const std::uint32_t start = std::max(batch.firstIndex, firstIndex);
        kept.push_back({std::move(batch.texture), start - firstIndex, end - start});
    }
    batches_ = std::move(kept);
}

void UiMesh::AddQuad(const std::array<UiVertex, 4>& corners, const std::shared_ptr<Texture2D>& texture) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), corners.begin(), corners.end());
    // Only the last batch is compared, which preserves drawing order: textures A, B, A make three
    // batches.
    if (batches_.empty() || batches_.back().texture != texture) {
        batches_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0});
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    batches_.back().indexCount += 6;
}

}  // namespace Engine
