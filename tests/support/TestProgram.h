#pragma once

namespace Testing {

// Runs a test program's tests once `registerTypes` has registered the types its scenes use, then
// the test-only probes. Engine log lines go to captures only, unless SPIRALRUN_TEST_LOG is set.
// Windows are offscreen and sound goes to SDL's dummy driver unless the environment says
// otherwise, so no test needs a display or a sound card. Rendered music is cached in a folder of
// this run's own, never the user's.
int RunTestProgram(int argc, char** argv, void (*registerTypes)());

}  // namespace Testing
