#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/UiVertex.h"

namespace Engine {

class Texture2D;

// The interface of one frame as triangles, grouped into batches of consecutive quads that share
// a texture, so the device draws each batch with one call. A null texture means plain colour.
class UiMesh {
public:
    struct Batch {
        std::shared_ptr<Texture2D> texture;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    void Clear();
    // Corners in order lower-left, upper-left, upper-right, lower-right.
    void AddQuad(const std::array<UiVertex, 4>& corners, const std::shared_ptr<Texture2D>& texture);

    // The texel a plain panel samples: `texture` at `uv` is known to be opaque white.
    struct SolidTexel {
        std::shared_ptr<Texture2D> texture;
        Vector2 uv;
    };

    // Drops every quad drawn before the last plain opaque quad that covers the whole screen (a
    // fader at full strength): nothing under it can show. True when there is such a cover, so
    // the scene beneath need not be drawn either.
    bool DropCovered(const Vector2& screenSize, const SolidTexel& solid);
    // After DropCovered: the cover's colour when nothing is drawn over it, so the whole frame is that
    // colour and a clear makes it without a draw.
    [[nodiscard]] std::optional<Color> CoverAlone() const;

    [[nodiscard]] const std::vector<UiVertex>& Vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<std::uint32_t>& Indices() const { return indices_; }
    [[nodiscard]] const std::vector<Batch>& Batches() const { return batches_; }

private:
    [[nodiscard]] bool IsPlain(std::size_t quad, const Batch& batch, const SolidTexel& solid) const;
    [[nodiscard]] bool CoversScreen(std::size_t quad, const Vector2& screenSize) const;
    void KeepFrom(std::size_t quad);

    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    bool covered_ = false;
};

}  // namespace Engine
