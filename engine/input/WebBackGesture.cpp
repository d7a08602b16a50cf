#include "engine/input/WebBackGesture.h"

#include <emscripten/emscripten.h>

#include "engine/input/InputState.h"
#include "engine/input/Key.h"

namespace Engine {

namespace {

// The formatter would space the scripts as C++, which the browser cannot read.
// clang-format off
EM_JS(void, KeepBackEntry, (), {
    if (Module.backPresses !== undefined) return;
    Module.backPresses = 0;
    function keepEntry() { history.pushState({ spiralrunBack: true }, ""); }
    // A browser may skip, going back, an entry pushed before the player's first gesture.
    var gestures = ["pointerdown", "touchend", "keydown"];
    function onFirstGesture() {
        gestures.forEach(function (type) { window.removeEventListener(type, onFirstGesture, true); });
        if (!(history.state && history.state.spiralrunBack)) keepEntry();
    }
    gestures.forEach(function (type) { window.addEventListener(type, onFirstGesture, true); });
    window.addEventListener("popstate", function () {
        if (history.state && history.state.spiralrunBack) return;
        keepEntry();
        Module.backPresses++;
    });
});

EM_JS(int, TakeBackPresses, (), {
    var backs = Module.backPresses | 0;
    Module.backPresses = 0;
    return backs;
});
// clang-format on

}  // namespace

WebBackGesture::WebBackGesture() {
    KeepBackEntry();
}

void WebBackGesture::Sample(InputState& state) {
    if (pressed_) {
        state.ReleaseKey(Key::Escape);
        pressed_ = false;
    }
    if (TakeBackPresses() > 0) {
        state.PressKey(Key::Escape);
        pressed_ = true;
    }
}

}  // namespace Engine
