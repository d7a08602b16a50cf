/*
 * Holds the screen's measurements in one shared State; setters correct bad values on entry, so
 * getters return them as stored.
 */
#include "engine/render/Screen.h"

namespace Engine {
namespace {

struct State {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    float pixelRatio = 1;
    Screen::Insets safeInsets;
};

State& Current() {
    // Built on first use, so callers during static initialisation still find the defaults.
    static State state;
    return state;
}

}  // namespace

int Screen::width() {
    return Current().width;
}
int Screen::height() {
    return Current().height;
}
bool Screen::fullScreen() {
    return Current().fullScreen;
}

float Screen::pixelRatio() {
    return Current().pixelRatio;
}
Screen::Insets Screen::safeInsets() {
    return Current().safeInsets;
}

void Screen::SetSize(int width, int height) {
    // A size of 0x720 is stored as 1x720, so dividing by either side works.
    Current().width = width > 0 ? width : 1;
    Current().height = height > 0 ? height : 1;
}

void Screen::SetFullScreen(bool value) {
    Current().fullScreen = value;
}

void Screen::SetPixelRatio(float value) {
    // NaN fails this test too and becomes 1.
    Current().pixelRatio = value > 0 ? value : 1;
}

void Screen::SetSafeInsets(const Insets& value) {
    // Edges are clamped separately: -4 becomes 0 while 44 stays.
    auto edge = [](float inset) { return inset > 0 ? inset : 0.0f; };
    Current().safeInsets = {edge(value.left), edge(value.top), edge(value.right), edge(value.bottom)};
}

}  // namespace Engine
