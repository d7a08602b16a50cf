#pragma once

#include <string_view>

namespace Engine {

// What the page's browser offers the web build: the kind of screen, and new tabs for links.
class WebBrowser {
public:
    // Whether the screen takes touches (a phone's or a tablet's browser).
    [[nodiscard]] static bool HasTouchScreen();
    // Opens a vetted URL (InputGates::IsOpenableUrl) in a new tab, handing the address over as a
    // string, never as script text. Returns true: a blocked pop-up is the browser's to say.
    static bool Open(std::string_view url);
    // Holds or releases a screen wake lock, asked again when the page comes back into view (a
    // browser lets go of it whenever the page is hidden).
    static void KeepScreenOn(bool on);
};

}  // namespace Engine
