#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

// A started routine as the scheduler keeps it.
struct RoutineState {
    Routine::Handle handle;
    std::shared_ptr<ObjectLiveness> owner;
    const class Component* ownerComponent = nullptr;
    std::int64_t suspendedFrame = 0;
    bool running = false;  // inside resume(): stopping must wait
    bool finished = false;
    ~RoutineState() {
        if (handle) handle.destroy();
    }
};

}  // namespace Engine
