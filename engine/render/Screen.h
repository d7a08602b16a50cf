#pragma once

namespace Engine {

// The size of the drawable area in pixels, kept current by the window (or the headless runner).
class Screen {
public:
    [[nodiscard]] static int width();
    [[nodiscard]] static int height();
    [[nodiscard]] static bool fullScreen();
    static void SetSize(int width, int height);
    static void SetFullScreen(bool value);
};

}  // namespace Engine
