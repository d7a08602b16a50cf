#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/ui/LayoutController.h"

namespace Engine {

// The rectangle its object takes while the screen is held upright; the scene's own rectangle is the
// landscape one and comes back when the screen turns back.
class PortraitRect : public LayoutController {
    ENGINE_COMPONENT(PortraitRect)
public:
    static void Describe(TypeBuilder<PortraitRect>& type);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    void Arrange(RectTransform& rect, const Canvas& canvas) override;

private:
    struct Values {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    [[nodiscard]] static Values Read(const RectTransform& rect);
    static void Write(RectTransform& rect, const Values& values);

    // The landscape rectangle while the portrait one is applied.
    std::optional<Values> landscape_;
};

}  // namespace Engine
