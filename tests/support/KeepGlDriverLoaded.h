#pragma once

#include <SDL.h>

#include <cstdlib>

namespace Testing {

// Once for the test program, before its first window: unloaded between launches, Mesa's driver would
// leave its allocations behind in a module that no longer has a name, which the leak checker cannot
// tell from ours. Its rasterizer draws on the test's own thread: on a loaded machine, worker threads
// still ending at exit crash the leak checker's stop-the-world tracer.
inline void KeepGlDriverLoaded() {
    static const bool kept = [] {
        setenv("LP_NUM_THREADS", "0", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        return SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    (void)kept;
}

}  // namespace Testing
