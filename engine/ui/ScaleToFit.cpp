/*
 * Shrinks an object evenly to fit its parent's rectangle less the margins, and restores it towards
 * full scale as room returns.
 */
#include "engine/ui/ScaleToFit.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(ScaleToFit)

void ScaleToFit::Describe(TypeBuilder<ScaleToFit>& type) {
    type.Name("ScaleToFit").Base<LayoutController>().Field("margin", &ScaleToFit::margin);
}

void ScaleToFit::Arrange(RectTransform& rect, const Canvas& /*canvas*/) {
    const Vector2 room = rect.ParentRect().size() - margin * 2.0f;
    const Vector2 size = rect.rect().size();
    // Keeps the last scale when either size is empty, which also avoids dividing by zero.
    if (size.x <= 0 || size.y <= 0 || room.x <= 0 || room.y <= 0) return;
    // Room 1000x500 for size 800x1000 gives min(1, 1.25, 0.5) = 0.5.
    const float scale = std::min({1.0f, room.x / size.x, room.y / size.y});
    if (rect.localScale() != Vector3(scale, scale, 1)) rect.localScale({scale, scale, 1});
}

}  // namespace Engine
