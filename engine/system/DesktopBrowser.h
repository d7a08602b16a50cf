#pragma once

#include <string_view>

namespace Engine {

// The desktop's URL handler (xdg-open), started directly with the URL as its one argument, never
// through a shell. Callers vet the URL first (InputGates::IsOpenableUrl).
class DesktopBrowser {
public:
    // Returns whether the handler was started; it runs on by itself and is reaped when it ends.
    static bool Open(std::string_view url);
};

}  // namespace Engine
