#include "engine/render/WebSafeArea.h"

#include <emscripten/emscripten.h>

namespace Engine {

namespace {

// A hidden element padded by the insets: the browser works them out, the script reads them back in CSS
// pixels. The formatter would space the script as C++, which the browser cannot read.
// clang-format off
EM_JS(void, BrowserSafeInsets, (float* left, float* top, float* right, float* bottom), {
    var probe = Module.safeAreaProbe;
    if (!probe) {
        probe = document.createElement("div");
        probe.style.cssText = "position: fixed; left: 0; top: 0; visibility: hidden; pointer-events: none; " +
            "padding: env(safe-area-inset-top, 0px) env(safe-area-inset-right, 0px) " +
            "env(safe-area-inset-bottom, 0px) env(safe-area-inset-left, 0px)";
        document.body.appendChild(probe);
        Module.safeAreaProbe = probe;
    }
    var style = getComputedStyle(probe);
    HEAPF32[left >> 2] = parseFloat(style.paddingLeft) || 0;
    HEAPF32[top >> 2] = parseFloat(style.paddingTop) || 0;
    HEAPF32[right >> 2] = parseFloat(style.paddingRight) || 0;
    HEAPF32[bottom >> 2] = parseFloat(style.paddingBottom) || 0;
});
// clang-format on

}  // namespace

Screen::Insets WebSafeArea::Insets(float pixelRatio) {
    Screen::Insets insets;
    BrowserSafeInsets(&insets.left, &insets.top, &insets.right, &insets.bottom);
    return {insets.left * pixelRatio, insets.top * pixelRatio, insets.right * pixelRatio,
            insets.bottom * pixelRatio};
}

}  // namespace Engine
