#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class Texture2D;

// Pictures of the frame the current device has drawn.
class ScreenCapture {
public:
    // The frame drawn so far (before it is shown), opaque; null on a device that draws nothing.
    [[nodiscard]] static std::shared_ptr<Texture2D> Capture();
    // Writes that frame as a PNG now; false with `error` set when there is no picture or no file.
    static bool WritePng(const std::filesystem::path& file, std::string& error);
    // Writes the PNG at the end of the current frame, just before it is shown; the outcome is logged.
    static void WritePngAtFrameEnd(const std::filesystem::path& file);
    // Called by the render module before presenting; true when a pending capture was written.
    static bool WritePending();
    [[nodiscard]] static bool HasPending();
    // Whether the last pending capture was written (false also when none has been made yet).
    [[nodiscard]] static bool LastPendingWritten();
};

}  // namespace Engine
