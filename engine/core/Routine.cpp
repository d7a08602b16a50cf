/*
 * Destroys a coroutine frame that a Routine still owns when it is replaced or dies, and reads the
 * current clock for the header's wait factories.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineState.h"
#include "engine/core/TimeState.h"

namespace Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        // Emptying the source keeps two Routines from destroying one frame.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const {
    return state_ && !state_->finished;
}

namespace routine_detail {
double ScaledNow() {
    return TimeState::Current().time;
}
double RealNow() {
    return TimeState::Current().realtime;
}
}  // namespace routine_detail

}  // namespace Engine
