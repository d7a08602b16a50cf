#pragma once

namespace Engine {

// Drawing passes in frame order: opaque front to back, then blended back to front.
enum class RenderQueue { Opaque = 0, Transparent = 1, Additive = 2 };

}  // namespace Engine
