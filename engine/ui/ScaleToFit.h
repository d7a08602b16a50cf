#pragma once

#include "engine/core/Math.h"
#include "engine/ui/LayoutController.h"

namespace Engine {

// Scales its object down, evenly, until its rectangle fits its parent's with `margin` to spare on each
// side: a panel made for a landscape screen stays whole, and in proportion, on an upright one.
class ScaleToFit : public LayoutController {
    ENGINE_COMPONENT(ScaleToFit)
public:
    static void Describe(TypeBuilder<ScaleToFit>& type);

    Vector2 margin{40, 40};

    void Arrange(RectTransform& rect, const Canvas& canvas) override;
};

}  // namespace Engine
