#pragma once

#include <vector>

#include "engine/render/DrawCommand.h"

namespace Engine {

class Camera;
class RenderDevice;

// Draws what one camera sees: culls renderers and particle systems by their world bounds, then
// submits opaque draws front to back (grouped by shader), transparent and additive back to front.
class SceneRenderer {
public:
    void Render(const Camera& camera, RenderDevice& device);
    // Every enabled camera by depth, into one frame of `device`.
    void RenderAll(RenderDevice& device, int width, int height);

private:
    struct Item {
        DrawCommand command;
        float depth = 0;
    };
    void CollectRenderers(const Camera& camera, RenderDevice& device);
    void CollectParticles(const Camera& camera, RenderDevice& device);
    void Sort();

    std::vector<Item> items_;
};

}  // namespace Engine
