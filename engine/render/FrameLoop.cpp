/*
 * Runs the runtime frame by frame until it asks to quit or a frame or time limit ends the run.
 * Each pass steps one frame, on the real or a fixed clock, and then checks the limits. What is
 * left of the frame's share of the target rate is slept off last.
 */
#include "engine/render/FrameLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/core/StartupTrace.h"
#include "engine/render/ScreenCapture.h"
#include "engine/system/Application.h"
#ifdef __EMSCRIPTEN__
#include "engine/render/WebFrameLoop.h"
#endif

namespace Engine {
namespace {

using WallClock = std::chrono::steady_clock;

void PaceFrame(WallClock::time_point frameStart) {
    const int target = Application::targetFrameRate();
    if (target <= 0) return;
    const auto budget =
        std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(1.0 / target));
    // At a target of 50 the budget is 20 ms, so a 14 ms frame sleeps about 6 ms and a late one
    // goes on at once.
    std::this_thread::sleep_until(frameStart + budget);
}

}  // namespace

int FrameLoop::Run(Runtime& runtime, const FrameLoopOptions& options) {
#ifdef __EMSCRIPTEN__
    WebFrameLoop::Run(runtime, options);
#endif
    const auto start = WallClock::now();
    const bool shotWanted = options.frames > 0 && !options.screenshot.empty();
    for (int frame = 1; !runtime.QuitRequested(); ++frame) {
        const auto frameStart = WallClock::now();
        const bool last = options.frames > 0 && frame >= options.frames;
        // Asked for before the step, because the picture is taken as that step ends its frame.
        if (last && shotWanted) ScreenCapture::WritePngAtFrameEnd(options.screenshot);
        if (options.fixedFrameSeconds > 0) {
            runtime.StepFrame(options.fixedFrameSeconds);
        } else {
            runtime.RunFrame();
        }
        if (frame == 1)
            StartupTrace::Mark(last && shotWanted ? "first frame drawn and written" : "first frame drawn");
        if (last) return shotWanted && !ScreenCapture::LastPendingWritten() ? 1 : 0;
        if (options.seconds > 0 &&
            std::chrono::duration<double>(WallClock::now() - start).count() >= options.seconds)
            break;
        if (options.fixedFrameSeconds <= 0 || options.paceFixedFrames) PaceFrame(frameStart);
    }
    return 0;
}

}  // namespace Engine
