#include "engine/render/WebFrameLoop.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/render/FrameLoop.h"
#include "engine/system/Prefs.h"
#include "engine/system/WebDataFolder.h"

namespace Engine {

namespace {

struct LoopState {
    Runtime* runtime = nullptr;
    FrameLoopOptions options;
    int frame = 0;
    double startMs = 0;
    double lastRefreshMs = -1;
    double owedSeconds = 0;  // real time not yet stepped; below 0 when a step came a little early
    bool stopped = false;
};

LoopState& State() {
    static LoopState state;
    return state;
}

// A tab that was hidden or a long stall plays on from where it was instead of catching up.
constexpr double longestCatchUpSeconds = 0.25;
// Steps in one refresh at most: a machine too slow for 60 steps a second plays slower.
constexpr int mostStepsPerRefresh = 4;

// Fixed steps due at a display refresh. A refresh a little early still takes its step (the debt is
// carried), so a 60 Hz display's jitter steps once every refresh, a 120 Hz one every other and a
// 30 Hz one twice.
int StepsDue(LoopState& state, double nowMs) {
    const double step = state.options.fixedFrameSeconds;
    const double elapsed = state.lastRefreshMs < 0 ? step : (nowMs - state.lastRefreshMs) / 1000.0;
    state.lastRefreshMs = nowMs;
    state.owedSeconds = std::min(state.owedSeconds + elapsed, longestCatchUpSeconds);
    const int due = std::min(static_cast<int>((state.owedSeconds + step / 4) / step), mostStepsPerRefresh);
    state.owedSeconds = std::max(state.owedSeconds - due * step, -step / 4);
    return due;
}

bool LimitReached(const LoopState& state) {
    if (state.options.frames > 0 && state.frame >= state.options.frames) return true;
    return state.options.seconds > 0 &&
           (emscripten_get_now() - state.startMs) / 1000.0 >= state.options.seconds;
}

void Stop() {
    LoopState& state = State();
    state.stopped = true;
    emscripten_cancel_main_loop();
    // A tab is never closed by the game; what a desktop saves at exit is saved here instead.
    Prefs::Save();
    WebDataFolder::FlushIfChanged();
}

// One frame of the game on its fixed clock; false once the game is over.
bool StepOnce() {
    LoopState& state = State();
    if (state.stopped) return false;
    ++state.frame;
    state.runtime->StepFrame(state.options.fixedFrameSeconds);
    WebDataFolder::FlushIfChanged();
    if (state.runtime->QuitRequested() || LimitReached(state)) Stop();
    return true;
}

void Refresh() {
    LoopState& state = State();
    for (int due = StepsDue(state, emscripten_get_now()); due > 0 && StepOnce(); --due) {
    }
}

// The page's address asks for its clock to be stepped by the page's script (the browser journeys),
// so that what a check sees never depends on how fast the machine runs.
bool PageStepsTheClock() {
    return EM_ASM_INT({ return Module.steppedClock ? 1 : 0; }) != 0;
}

}  // namespace

void WebFrameLoop::Run(Runtime& runtime, const FrameLoopOptions& options) {
    LoopState& state = State();
    state.runtime = &runtime;
    state.options = options;
    // The page always plays on the game's fixed clock, as the desktop window does.
    if (state.options.fixedFrameSeconds <= 0) state.options.fixedFrameSeconds = 1.0 / 60.0;
    state.startMs = emscripten_get_now();
    // The page's loader takes its loading card down; its script may step a stepped clock from now on.
    EM_ASM({
        Module.clockReady = true;
        if (Module.onGameStarted) Module.onGameStarted();
    });
    if (!PageStepsTheClock()) {
        // Every display refresh; the steps then keep to the game's 60 a second.
        emscripten_set_main_loop(Refresh, 0, 0);
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
    // Returns to the browser without unwinding the caller's stack: the game lives on in it.
    emscripten_exit_with_live_runtime();
    std::abort();
}

}  // namespace Engine

// Steps the game `count` frames on its fixed clock at once, for a page whose address steps its clock;
// returns the frames stepped (fewer once the game is over).
extern "C" EMSCRIPTEN_KEEPALIVE int spiralrun_step_frames(int count) {
    int stepped = 0;
    while (stepped < count && Engine::StepOnce()) ++stepped;
    return stepped;
}

// The frames the game has played on its fixed clock since its loop started: a page on the browser's
// clock tells from it when a frame of the game was drawn.
extern "C" EMSCRIPTEN_KEEPALIVE int spiralrun_frames_played() {
    return Engine::State().frame;
}
