#include "engine/core/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;

struct TraceState {
    bool enabled = false;
    Clock::time_point start = Clock::now();
    Clock::time_point last = start;
};

// Made while the program's statics are set up, which is as near its start as the program can see.
TraceState traceState;

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

}  // namespace

void StartupTrace::Enable(bool enabled) {
    traceState.enabled = enabled;
}

bool StartupTrace::Enabled() {
    return traceState.enabled;
}

void StartupTrace::Mark(std::string_view step) {
    if (!traceState.enabled) return;
    const Clock::time_point now = Clock::now();
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.1f ms (at %.1f ms)", Milliseconds(now - traceState.last),
                  Milliseconds(now - traceState.start));
    traceState.last = now;
    Log::Info("startup: " + std::string(step) + " " + figures);
}

}  // namespace Engine
