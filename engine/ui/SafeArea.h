#pragma once

#include "engine/ui/LayoutController.h"

namespace Engine {

// Fits a direct child of a canvas to the part of the screen clear of a phone's notch, rounded corners
// and home indicator, so a screen's controls never sit under them.
class SafeArea : public LayoutController {
    ENGINE_COMPONENT(SafeArea)
public:
    static void Describe(TypeBuilder<SafeArea>& type);

    void Arrange(RectTransform& rect, const Canvas& canvas) override;
};

}  // namespace Engine
