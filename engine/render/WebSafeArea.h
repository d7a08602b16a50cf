#pragma once

#include "engine/render/Screen.h"

namespace Engine {

// What a phone's notch, rounded corners and home indicator keep from the page, as the browser gives it
// (env(safe-area-inset-*), which the page's viewport-fit=cover asks for). Browser build only.
class WebSafeArea {
public:
    WebSafeArea() = delete;

    // In pixels of the drawable: the browser's CSS pixels times `pixelRatio`.
    [[nodiscard]] static Screen::Insets Insets(float pixelRatio);
};

}  // namespace Engine
