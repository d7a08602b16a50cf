/*
 * Implements the component side of enabling, routines and delayed calls, handing most of the work
 * to Lifecycle and the current Runtime. Accessors such as name() and transform() read through
 * gameObject_, which is null until GameObject::Attach sets it, so a component's constructor can't
 * use them. Stopping, cancelling and querying do nothing without a current Runtime, while
 * scheduling a call needs one.
 */
#include "engine/core/Component.h"

#include <atomic>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

namespace {
// Atomic, so components built on several threads still get distinct indices. Lifecycle::Activate
// uses the index to break ties in execution order.
std::atomic<std::uint64_t> lastCreationIndex{0};
}

Component::Component() : creationIndex_(++lastCreationIndex) {}

Component::~Component() = default;

const std::string& Component::name() const {
    return gameObject_->name();
}

Transform* Component::transform() const {
    return gameObject_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::enabled(bool value) {
    if (enabled_ == value || IsDestroyed()) return;
    // Set before the hooks run, so OnEnable and OnDisable already read the new value from
    // enabled().
    enabled_ = value;
    if (value) {
        Lifecycle::EnableComponent(*this);
    } else {
        Lifecycle::DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->owner = Liveness();
    state->ownerComponent = this;
    // A refused routine still returns a handle with a state, marked finished, so the caller sees a
    // routine that has ended.
    if (IsDestroyed() || !gameObject_->activeInHierarchy()) {
        Log::Warning("routine not started: '" + gameObject_->Path() + "' (" + Type().name + ") is inactive");
        state->finished = true;
        return RoutineHandle(state);
    }
    Runtime::Current().StartRoutineOn(*this, state);
    return RoutineHandle(state);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.State() && Runtime::HasCurrent()) Runtime::Current().StopRoutine(handle.State());
}

void Component::StopAllRoutines() {
    if (Runtime::HasCurrent()) Runtime::Current().StopRoutinesOf(*this);
}

void Component::Invoke(std::string_view methodName, float delay) {
    // The name is resolved now, not when the delay ends, so a wrong name is logged at the call
    // that used it.
    const MethodInfo* method = Type().FindMethod(methodName);
    if (method == nullptr || method->argument != ArgumentKind::None) {
        Log::Error("Invoke: '" + Type().name + "' has no method '" + std::string(methodName) +
                   "' without arguments (on '" + gameObject_->Path() + "')");
        return;
    }
    // The lambda holds a raw this; Lifecycle cancels the component's calls on destruction, before
    // ownership is given up.
    ScheduleCall(
        std::string(methodName), [this, method] { method->invoke(*this, Argument{}); }, delay);
}

void Component::ScheduleCall(std::string name, std::function<void()> call, float delay) {
    Runtime::Current().ScheduleCall(*this, std::move(name), std::move(call), delay);
}

void Component::CancelInvoke() {
    if (Runtime::HasCurrent()) Runtime::Current().CancelCalls(*this, nullptr);
}

// Calls made through the member-pointer Invoke are scheduled under an empty name, not under the
// method's name.
void Component::CancelInvoke(std::string_view methodName) {
    const std::string name(methodName);
    if (Runtime::HasCurrent()) Runtime::Current().CancelCalls(*this, &name);
}

bool Component::IsInvoking(std::string_view methodName) const {
    return Runtime::HasCurrent() && Runtime::Current().HasCall(*this, std::string(methodName));
}

}  // namespace Engine
