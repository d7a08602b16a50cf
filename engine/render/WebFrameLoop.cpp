#include "engine/render/WebFrameLoop.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/render/FrameLoop.h"
#include "engine/system/Application.h"
#include "engine/system/Prefs.h"
#include "engine/system/WebDataFolder.h"

namespace Engine {

namespace {

struct LoopState {
    Runtime* runtime = nullptr;
    FrameLoopOptions options;
    int frame = 0;
    double startMs = 0;
};

LoopState& State() {
    static LoopState state;
    return state;
}

// Refreshes per frame for the target frame rate on a 60 Hz display; unpaced runs every refresh.
int RefreshesPerFrame() {
    const int target = Application::targetFrameRate();
    if (target <= 0 || target >= 60) return 1;
    return static_cast<int>(std::lround(60.0 / target));
}

bool LimitReached(const LoopState& state) {
    if (state.options.frames > 0 && state.frame >= state.options.frames) return true;
    return state.options.seconds > 0 &&
           (emscripten_get_now() - state.startMs) / 1000.0 >= state.options.seconds;
}

void Stop() {
    emscripten_cancel_main_loop();
    // A tab is never closed by the game; what a desktop saves at exit is saved here instead.
    Prefs::Save();
    WebDataFolder::FlushIfChanged();
}

void Frame() {
    LoopState& state = State();
    ++state.frame;
    // The browser paces its frames to the display, which may not be 60 a second: a paced fixed clock
    // would change the game's speed there, so the browser keeps the real one.
    if (state.options.fixedFrameSeconds > 0 && !state.options.paceFixedFrames) {
        state.runtime->StepFrame(state.options.fixedFrameSeconds);
    } else {
        state.runtime->RunFrame();
    }
    WebDataFolder::FlushIfChanged();
    if (state.runtime->QuitRequested() || LimitReached(state)) Stop();
}

}  // namespace

void WebFrameLoop::Run(Runtime& runtime, const FrameLoopOptions& options) {
    LoopState& state = State();
    state.runtime = &runtime;
    state.options = options;
    state.startMs = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, 0);
    emscripten_set_main_loop_timing(EM_TIMING_RAF, RefreshesPerFrame());
    // Returns to the browser without unwinding the caller's stack: the game lives on in it.
    emscripten_exit_with_live_runtime();
    std::abort();
}

}  // namespace Engine
