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
// The browser lets go of the lock whenever the page is hidden: it is asked for again on coming back.
EM_JS(void, BrowserKeepScreenOn, (int on), {
    if (!Module.askWakeLock) {
        Module.askWakeLock = function () {
            if (!Module.wantsWakeLock || Module.wakeLock || !navigator.wakeLock) return;
            navigator.wakeLock.request("screen").then(function (lock) {
                if (!Module.wantsWakeLock) {
                    lock.release();
                    return;
                }
                Module.wakeLock = lock;
                lock.addEventListener("release", function () {
                    if (Module.wakeLock === lock) Module.wakeLock = null;
                });
            }, function (error) {
                console.info("page: the screen may sleep during a run: " + error);
            });
        };
        document.addEventListener("visibilitychange", function () {
            if (document.visibilityState === "visible") Module.askWakeLock();
        });
    }
    Module.wantsWakeLock = on !== 0;
    if (on) {
        Module.askWakeLock();
    } else if (Module.wakeLock) {
        var lock = Module.wakeLock;
        Module.wakeLock = null;
        lock.release();
    }
});
// clang-format on

}  // namespace

bool WebBrowser::HasTouchScreen() {
    return BrowserHasTouchScreen() != 0;
}

void WebBrowser::KeepScreenOn(bool on) {
    BrowserKeepScreenOn(on ? 1 : 0);
}

bool WebBrowser::Open(std::string_view url) {
    const std::string address(url);
    BrowserOpenTab(address.c_str());
    // With noopener the browser answers nothing, even when the tab opened.
    return true;
}

}  // namespace Engine
