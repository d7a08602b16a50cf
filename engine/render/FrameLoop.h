#pragma once

#include <string>

namespace Engine {

class Runtime;

struct FrameLoopOptions {
    int frames = 0;          // stop after this many frames; 0 runs until quit
    double seconds = 0;      // stop after this much real time; 0 runs until quit
    std::string screenshot;  // PNG of the last frame, when frames > 0
    // Seconds each frame lasts for the runtime when > 0: frames then run unpaced on that fixed
    // clock, so frame N shows the same moment however loaded the machine is. 0: the real clock.
    double fixedFrameSeconds = 0;
    // With a fixed clock, still pace the frames to the target rate: the game then steps exactly as a
    // headless run does (its runs replay step for step) and a slower machine plays slower.
    bool paceFixedFrames = false;
};

// The windowed frame loop: runs frames on the real clock until quit (or the limits), pacing itself
// to Application::targetFrameRate whether or not the swap waits for the display; or, for
// reproducible pictures, on a fixed clock as fast as the device draws.
class FrameLoop {
public:
    // 0, or 1 when the screenshot asked for could not be written.
    static int Run(Runtime& runtime, const FrameLoopOptions& options);
};

}  // namespace Engine
