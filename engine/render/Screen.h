#pragma once

namespace Engine {

// The size of the drawable area in pixels, kept current by the window (or the headless runner).
class Screen {
public:
    // What the screen's edges keep from the interface, in pixels: a phone's notch, rounded corners
    // and home indicator.
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    [[nodiscard]] static int width();
    [[nodiscard]] static int height();
    [[nodiscard]] static bool fullScreen();
    // Pixels per point (a CSS pixel in the browser): 3 on a dense phone, 1 on most desktops.
    [[nodiscard]] static float pixelRatio();
    [[nodiscard]] static Insets safeInsets();
    static void SetSize(int width, int height);
    static void SetFullScreen(bool value);
    static void SetPixelRatio(float value);
    static void SetSafeInsets(const Insets& value);
};

}  // namespace Engine
