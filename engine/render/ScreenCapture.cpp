/*
 * Turns the device's pixels into PNG files, either at once or on request. A request parks a path
 * in a static slot; WritePending later takes it, captures through the same route as an immediate
 * write, and records success in a static flag that stays readable afterwards.
 */
#include "engine/render/ScreenCapture.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"

namespace Engine {
namespace {
std::optional<std::filesystem::path>& Pending() {
    static std::optional<std::filesystem::path> pending;
    return pending;
}
bool& LastWritten() {
    static bool written = false;
    return written;
}
}  // namespace

std::shared_ptr<Texture2D> ScreenCapture::Capture() {
    RenderDevice* device = RenderDevice::Current();
    if (!device) return nullptr;
    auto picture = device->ReadPixels();
    if (!picture) return nullptr;
    auto& pixels = picture->RawPixels();
    // Alpha is every fourth byte starting at index 3; 255 keeps alpha left by blending from making
    // the picture translucent.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return picture;
}

bool ScreenCapture::WritePng(const std::filesystem::path& file, std::string& error) {
    auto picture = Capture();
    if (!picture) {
        error = "the render device has no pixels to capture";
        return false;
    }
    return picture->WritePng(file, error);
}

void ScreenCapture::WritePngAtFrameEnd(const std::filesystem::path& file) {
    // A second request before the write replaces the first path.
    Pending() = file;
    LastWritten() = false;
}

bool ScreenCapture::LastPendingWritten() {
    return LastWritten();
}

bool ScreenCapture::HasPending() {
    return Pending().has_value();
}

bool ScreenCapture::WritePending() {
    if (!Pending()) return false;
    const std::filesystem::path file = *Pending();
    // Emptied before writing, so a failed write is not tried again on the next call.
    Pending().reset();
    std::string error;
    if (!WritePng(file, error)) {
        Log::Error("render: screenshot '" + file.string() + "' not written: " + error);
        return false;
    }
    Log::Info("render: screenshot written to '" + file.string() + "'");
    LastWritten() = true;
    return true;
}

}  // namespace Engine
