#pragma once

#include "engine/core/Math.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/ScreenOrientation.h"

namespace Engine {

// Places its object's active children in equal cells, row by row from the top, each row centred, so
// a hidden child leaves no gap. A child with a LayoutElement that ignores layout keeps its own place.
// A grid for one orientation acts only while the screen is held that way: one object may carry a
// landscape grid and a portrait one.
class GridLayout : public LayoutController {
    ENGINE_COMPONENT(GridLayout)
public:
    static void Describe(TypeBuilder<GridLayout>& type);

    ScreenOrientation orientation = ScreenOrientation::Any;
    int columns = 1;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    // Where the block of cells is centred, from the centre of the object's rectangle.
    Vector2 offset{0, 0};

    void Arrange(RectTransform& rect, const Canvas& canvas) override;
};

}  // namespace Engine
