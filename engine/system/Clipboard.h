#pragma once

#include <optional>
#include <string>

namespace Engine {

// The system clipboard, through SDL's. It needs the video subsystem, which a headless run has not
// started. Main thread only.
class Clipboard {
public:
    Clipboard() = delete;

    // Returns the error, or nullopt once `text` is on the clipboard.
    [[nodiscard]] static std::optional<std::string> SetText(const std::string& text);
    // The clipboard's text; empty when it holds none or cannot be read.
    [[nodiscard]] static std::string Text();
};

}  // namespace Engine
