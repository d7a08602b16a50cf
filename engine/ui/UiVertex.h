#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Engine {

// One vertex of the interface mesh: screen pixels (origin bottom-left), texture coordinates, and
// the colour with the groups' alpha already multiplied in.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

}  // namespace Engine
