/*
 * One process-wide record of the drawable size and the fullscreen flag; Window writes it, and
 * readers get the latest values.
 */
#include "engine/render/Screen.h"

namespace Engine {
namespace {

struct State {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
};

State& Current() {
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

// Sizes below 1 become 1, so SetSize(0, 720) stores 1 by 720.
void Screen::SetSize(int width, int height) {
    Current().width = width > 0 ? width : 1;
    Current().height = height > 0 ? height : 1;
}

void Screen::SetFullScreen(bool value) {
    Current().fullScreen = value;
}

}  // namespace Engine
