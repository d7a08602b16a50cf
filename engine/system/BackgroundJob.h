#pragma once

namespace Engine {

// Work that must not hold up the frame, cut into slices so that a build without threads can do it a
// slice at a time on the main thread. Step never touches the game; Finish hands the result over.
class BackgroundJob {
public:
    virtual ~BackgroundJob() = default;
    // One slice, on whichever thread does the work; returns false once nothing is left to do.
    virtual bool Step() = 0;
    // On the main thread, once, after the last slice.
    virtual void Finish() = 0;
};

}  // namespace Engine
