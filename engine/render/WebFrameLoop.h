#pragma once

namespace Engine {

class Runtime;
struct FrameLoopOptions;

// The frame loop of the web build: the browser calls it at each display refresh
// (requestAnimationFrame), so nothing ever waits, and it steps the game on its fixed 60 Hz clock as
// many times as the real time since the last refresh asks; after each step the data folder is
// written back when it changed. A page whose address holds clock=steps is stepped by its script
// instead (Module.stepFrames), one frame at a time.
class WebFrameLoop {
public:
    // Hands the loop to the browser and never returns to the caller, whose stack stays as it is.
    [[noreturn]] static void Run(Runtime& runtime, const FrameLoopOptions& options);
};

}  // namespace Engine
