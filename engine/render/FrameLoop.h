#pragma once

#include <string>

namespace Engine {

class Runtime;

struct FrameLoopOptions {
    int frames = 0;          // stop after this many frames; 0 runs until quit
    double seconds = 0;      // stop after this much real time; 0 runs until quit
    std::string screenshot;  // PNG of the last frame, when frames > 0
};

// The windowed frame loop: runs frames on the real clock until quit (or the limits), pacing itself
// to Application::targetFrameRate whether or not the swap waits for the display.
class FrameLoop {
  public:
    // 0, or 1 when the screenshot asked for could not be written.
    static int Run(Runtime& runtime, const FrameLoopOptions& options);
};

}  // namespace Engine
