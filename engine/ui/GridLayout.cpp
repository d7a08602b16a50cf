/*
 * Lays out a rectangle's children as a centred grid by rewriting their anchors, pivot, size and
 * position. Arrange leaves everything alone when the canvas has another orientation; otherwise it
 * gathers the children that take part and derives their cells from their index.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// Keeps child order, which decides the cells. Only the child's own active flag counts, not its
// parents'.
std::vector<RectTransform*> PlacedChildren(const RectTransform& rect) {
    std::vector<RectTransform*> placed;
    for (Transform* child : rect.Children()) {
        auto* childRect = dynamic_cast<RectTransform*>(child);
        if (childRect == nullptr || !child->gameObject()->activeSelf()) continue;
        const auto* element = child->gameObject()->GetComponent<LayoutElement>();
        if (element == nullptr || !element->ignoreLayout) placed.push_back(childRect);
    }
    return placed;
}
}  // namespace

ENGINE_DEFINE_COMPONENT(GridLayout)

void GridLayout::Describe(TypeBuilder<GridLayout>& type) {
    type.Name("GridLayout")
        .Base<LayoutController>()
        .Field("orientation", &GridLayout::orientation)
        .Field("columns", &GridLayout::columns)
        .Field("cellSize", &GridLayout::cellSize)
        .Field("spacing", &GridLayout::spacing)
        .Field("offset", &GridLayout::offset);
}

void GridLayout::Arrange(RectTransform& rect, const Canvas& canvas) {
    if (orientation != ScreenOrientation::Any && orientation != canvas.Orientation()) return;
    const std::vector<RectTransform*> placed = PlacedChildren(rect);
    if (placed.empty()) return;
    const int count = static_cast<int>(placed.size());
    // Zero or negative columns act as one, which keeps the divisions below valid.
    const int perRow = std::max(1, columns);
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + perRow - 1) / perRow;
    const Vector2 pitch = cellSize + spacing;
    const float blockHeight = static_cast<float>(rows) * pitch.y - spacing.y;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        const float rowWidth = static_cast<float>(inRow) * pitch.x - spacing.x;
        // With those 7 children, cells of 100 and spacing 10, a full row is 320 wide, so x runs
        // -110, 0, 110; the last row holds one cell at x = 0. Rows sit at y = 110, 0, -110.
        const Vector2 cell{
            offset.x + (cellSize.x - rowWidth) * 0.5f + static_cast<float>(i % perRow) * pitch.x,
            offset.y + (blockHeight - cellSize.y) * 0.5f - static_cast<float>(row) * pitch.y};
        RectTransform& child = *placed[static_cast<std::size_t>(i)];
        // With both anchors at the parent's centre, sizeDelta is the plain size and the position
        // runs from centre to centre, as the cell was computed.
        child.anchorMin({0.5f, 0.5f});
        child.anchorMax({0.5f, 0.5f});
        child.pivot({0.5f, 0.5f});
        child.sizeDelta(cellSize);
        child.anchoredPosition(cell);
    }
}

}  // namespace Engine
