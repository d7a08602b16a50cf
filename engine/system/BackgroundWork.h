#pragma once

#include <memory>

namespace Engine {

class BackgroundJob;
class BackgroundTask;

// Starts jobs off the frame: on one worker thread, or where there are no threads (a web build) in
// slices on the main thread, a few milliseconds of them per frame. Either way the finish reaches the
// game through the main-thread queue, so game code never sees another thread.
class BackgroundWork {
public:
    enum class Mode { WorkerThread, MainThreadSlices };

    [[nodiscard]] static std::shared_ptr<BackgroundTask> Start(std::unique_ptr<BackgroundJob> job);
    [[nodiscard]] static Mode mode();
    // Jobs already started keep the runner they started on.
    static void mode(Mode value);
    // Main thread: completes every job started so far (tests, shutdown of a scene that needs them).
    static void CompleteAll();
};

}  // namespace Engine
