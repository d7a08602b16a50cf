#include "engine/system/WebBrowser.h"

#include <emscripten/emscripten.h>

#include <string>

namespace Engine {

namespace {

// clang-format off
EM_JS(int, BrowserHasTouchScreen, (), {
    return (navigator.maxTouchPoints || 0) > 0 || window.matchMedia("(pointer: coarse)").matches ? 1 : 0;
});

// The opened site gets no handle back on this page (noopener), so it cannot script the game.
EM_JS(void, BrowserOpenTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

}  // namespace

bool WebBrowser::HasTouchScreen() {
    return BrowserHasTouchScreen() != 0;
}

bool WebBrowser::Open(std::string_view url) {
    const std::string address(url);
    BrowserOpenTab(address.c_str());
    // With noopener the browser answers nothing, even when the tab opened.
    return true;
}

}  // namespace Engine
