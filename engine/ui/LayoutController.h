#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

class Canvas;
class RectTransform;

// Sets rectangles for the screen a canvas is on: its own object's (a portrait arrangement, the safe
// area) or its children's (a grid). The canvas calls it before it lays the object out.
class LayoutController : public Component {
    ENGINE_COMPONENT(LayoutController)
public:
    static void Describe(TypeBuilder<LayoutController>& type);

    virtual void Arrange(RectTransform& rect, const Canvas& canvas) = 0;
};

}  // namespace Engine
