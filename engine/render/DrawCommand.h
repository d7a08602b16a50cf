#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"

namespace Engine {

class Mesh;
class Material;

// The view one camera draws with, and how it clears.
struct CameraView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 position{0.0f};
    bool clearColor = true;
    bool clearDepth = true;
    Color background = Color::Black();
};

// One mesh drawn with one material; the pointers live for the frame.
struct DrawCommand {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4 objectToWorld{1.0f};
    RenderQueue queue = RenderQueue::Opaque;
};

}  // namespace Engine
