#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

class Component;
struct RoutineState;

// The completion of an asynchronous operation a routine can await; completed on the main thread.
struct AsyncState {
    bool done = false;
};
class AsyncOperation {
public:
    AsyncOperation() : state_(std::make_shared<AsyncState>()) {}
    void Complete() { state_->done = true; }
    [[nodiscard]] bool isDone() const { return state_->done; }
    [[nodiscard]] const std::shared_ptr<AsyncState>& State() const { return state_; }

private:
    std::shared_ptr<AsyncState> state_;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, SecondsRealtime, Until, Async, Routine } kind = Kind::None;
    double until = 0;  // scaled or real time, by kind
    std::function<bool()> predicate;
    std::shared_ptr<AsyncState> async;
    std::shared_ptr<RoutineState> routine;
};

// A timed routine: a C++20 coroutine owned by a component and resumed by the frame loop.
//   Engine::Routine Blink() { co_await Engine::WaitForSeconds(0.5f); ... }
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Returned by StartRoutine: stops the routine or lets another routine await it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    [[nodiscard]] bool IsRunning() const;
    [[nodiscard]] const std::shared_ptr<RoutineState>& State() const { return state_; }
    explicit operator bool() const { return state_ != nullptr; }

private:
    std::shared_ptr<RoutineState> state_;
};

namespace routine_detail {
template <typename Fill>
struct WaitAwaiter {
    Fill fill;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { fill(handle.promise().wait); }
    void await_resume() const noexcept {}
};
// Spelled out for compilers without class template argument deduction for aggregates (clang 14).
template <typename Fill>
WaitAwaiter(Fill) -> WaitAwaiter<Fill>;
double ScaledNow();
double RealNow();
}  // namespace routine_detail

// Resumes in the next frame's routine pass.
inline auto NextFrame() {
    return routine_detail::WaitAwaiter{[](RoutineWait& w) { w = {RoutineWait::Kind::NextFrame}; }};
}
// Resumes once `seconds` of scaled time have passed (stands still at time scale 0).
inline auto WaitForSeconds(float seconds) {
    return routine_detail::WaitAwaiter{[seconds](RoutineWait& w) {
        w = {RoutineWait::Kind::Seconds, routine_detail::ScaledNow() + seconds};
    }};
}
// Resumes once `seconds` of real time have passed, whatever the time scale.
inline auto WaitForSecondsRealtime(float seconds) {
    return routine_detail::WaitAwaiter{[seconds](RoutineWait& w) {
        w = {RoutineWait::Kind::SecondsRealtime, routine_detail::RealNow() + seconds};
    }};
}
// Resumes in the first routine pass in which `predicate` holds.
inline auto WaitUntil(std::function<bool()> predicate) {
    return routine_detail::WaitAwaiter{[p = std::move(predicate)](RoutineWait& w) mutable {
        w = {};
        w.kind = RoutineWait::Kind::Until;
        w.predicate = std::move(p);
    }};
}
// Resumes once the operation has completed.
inline auto Await(const AsyncOperation& operation) {
    return routine_detail::WaitAwaiter{[state = operation.State()](RoutineWait& w) {
        w = {};
        w.kind = RoutineWait::Kind::Async;
        w.async = state;
    }};
}
// Resumes once another routine has finished or been stopped.
inline auto Await(const RoutineHandle& other) {
    return routine_detail::WaitAwaiter{[state = other.State()](RoutineWait& w) {
        w = {};
        w.kind = RoutineWait::Kind::Routine;
        w.routine = state;
    }};
}

}  // namespace Engine
