#pragma once

namespace Engine {

class Runtime;
struct FrameLoopOptions;

// The frame loop of the web build: the browser calls one frame per display refresh
// (requestAnimationFrame), so nothing ever waits; after each frame the data folder is written back
// when it changed.
class WebFrameLoop {
public:
    // Hands the loop to the browser and never returns to the caller, whose stack stays as it is.
    [[noreturn]] static void Run(Runtime& runtime, const FrameLoopOptions& options);
};

}  // namespace Engine
