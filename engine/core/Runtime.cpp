/*
 * Runs a frame as a fixed sequence of phases over components sorted by execution order, along with
 * the routines and delayed calls those components own. New components collect in pending_ and
 * enter dispatch_ between loops, while destroyed objects stay in memory until the graveyard is
 * released after rendering. Hooks can therefore create and destroy objects while a loop is walking
 * the list. Routines and calls are stopped by a flag first and erased in a later sweep. A new
 * runtime takes over as the current one and shares the process-wide TimeState with those before
 * it.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/RoutineState.h"
#include "engine/core/RuntimeModule.h"
#include "engine/core/SceneHost.h"
#include "engine/core/SteadyClock.h"
#include "engine/core/TimeState.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

namespace {
Runtime* current = nullptr;
Runtime::SceneMaker sceneMaker = nullptr;

// Frame times are floats summed in doubles: 0.02 five times falls a hair short of 0.1, and a wait
// of 0.1 s should still end on the fifth such frame.
constexpr double timeTolerance = 1e-5;

// Execution order decides first; creation order breaks ties, so components of equal order run
// oldest first.
bool ByOrder(const Component* a, const Component* b) {
    const int orderA = a->Type().executionOrder;
    const int orderB = b->Type().executionOrder;
    return orderA != orderB ? orderA < orderB : a->CreationIndex() < b->CreationIndex();
}
}  // namespace

// A call waiting in calls_. The raw component pointer keeps nothing in memory, so owner must be
// checked before it is used. cancelled marks both withdrawn calls and those already run, until the
// next sweep.
struct Runtime::DelayedCall {
    std::shared_ptr<ObjectLiveness> owner;
    Component* component;
    std::string name;
    std::function<void()> call;
    double due;
    std::int64_t scheduledFrame;
    bool cancelled = false;
};

// previous_ takes the old runtime before the body replaces it, so runtimes can nest as long as
// they are destroyed in reverse order. The scene maker runs last and finds this runtime current
// and the time reset.
Runtime::Runtime() : clock_(std::make_unique<SteadyClock>()), previous_(current) {
    current = this;
    TimeState::Current().Reset();
    MainThread::BindToCurrentThread();
    if (sceneMaker != nullptr) sceneMaker(*this);
}

// Tears down while this runtime is still current, so destroy hooks can reach it. scenes_ is
// cleared before the host because both name the same object, and the last clear frees whatever was
// buried during the release itself.
Runtime::~Runtime() {
    if (host_) host_->UnloadAll();
    ReleaseGraveyard();
    routines_.clear();
    calls_.clear();
    scenes_ = nullptr;
    host_.reset();
    graveyard_.clear();
    current = previous_;
}

void Runtime::InstallSceneMaker(SceneMaker make) {
    sceneMaker = make;
}

void Runtime::AttachScenes(std::shared_ptr<SceneHost> host, SceneManager& scenes) {
    host_ = std::move(host);
    scenes_ = &scenes;
}

SceneManager& Runtime::Scenes() {
    if (scenes_ == nullptr)
        throw std::logic_error("this runtime has no scenes: register the scene library's types first");
    return *scenes_;
}

SceneHost& Runtime::Host() {
    if (!host_)
        throw std::logic_error("this runtime has no scenes: register the scene library's types first");
    return *host_;
}

Runtime& Runtime::Current() {
    if (current == nullptr) throw std::logic_error("no engine runtime is running");
    return *current;
}

bool Runtime::HasCurrent() {
    return current != nullptr;
}

void Runtime::RunFrame() {
    const double now = clock_->Now();
    // A negative lastClockTime_ means no reading yet: the first frame lasts 0 s instead of the
    // clock's whole count.
    const double elapsed = lastClockTime_ < 0 ? 0.0 : now - lastClockTime_;
    lastClockTime_ = now;
    StepFrame(elapsed);
}

void Runtime::StepFrame(double realSeconds) {
    for (RuntimeModule* module : modules_) module->OnFrameBegin();
    TimeState& time = TimeState::Current();
    const int fixedSteps = time.BeginFrame(realSeconds);
    // Whatever runs here already sees the new frame's time, and components it schedules can still
    // start in this frame.
    MainThread::Drain();
    RunStartPhase();
    RunFixedPhase(fixedSteps);
    RunUpdatePhase();
    RunRoutinePhase();
    RunDelayedCalls();
    for (RuntimeModule* module : modules_) module->OnRender();
    ReleaseGraveyard();
    if (host_) host_->ApplyPendingLoad();
    for (RuntimeModule* module : modules_) module->OnFrameEnd();
}

// Modules are not owned and must be removed before they die. StepFrame walks the list with
// iterators, so it must not change from inside a module callback.
void Runtime::AddModule(RuntimeModule* module) {
    modules_.push_back(module);
}

void Runtime::RemoveModule(RuntimeModule* module) {
    std::erase(modules_, module);
}

void Runtime::Schedule(Component& component) {
    // Without this flag a component scheduled twice would stand twice in dispatch_ and get each
    // hook twice.
    if (component.scheduled_) return;
    component.scheduled_ = true;
    pending_.push_back(&component);
}

// Sorts new components into dispatch_. With orders 0 and 10 present, a later newcomer of order 0
// lands between them. Callers do this before their loops, because an insertion during one would
// shift the indexes and run a component twice.
void Runtime::MergePending() {
    if (pending_.empty()) return;
    std::vector<Component*> incoming;
    incoming.swap(pending_);
    for (Component* c : incoming) {
        if (c->IsDestroyed()) continue;
        dispatch_.insert(std::upper_bound(dispatch_.begin(), dispatch_.end(), c, ByOrder), c);
    }
}

void Runtime::RunStartPhase() {
    MergePending();
    // Index loop: first-frame hooks may create components, which wait in pending_.
    for (std::size_t i = 0; i < dispatch_.size(); ++i) {
        Component* c = dispatch_[i];
        // An inactive component stays unstarted and is looked at again next frame.
        if (c->started_ || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        // Set before the hook, so an OnStart that throws is not repeated every frame.
        c->started_ = true;
        Guard(*c, "OnStart", [c] { c->OnStart(); });
    }
}

void Runtime::RunFixedPhase(int steps) {
    TimeState& time = TimeState::Current();
    for (int step = 0; step < steps; ++step) {
        // Components made by an earlier step join the list here, but they are skipped until a
        // start phase has started them.
        MergePending();
        time.BeginFixedStep();
        for (std::size_t i = 0; i < dispatch_.size(); ++i) {
            Component* c = dispatch_[i];
            if (!c->started_ || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            Guard(*c, "OnFixedUpdate", [c] { c->OnFixedUpdate(); });
        }
    }
    time.EndFixedSteps();
}

void Runtime::RunUpdatePhase() {
    MergePending();
    for (std::size_t i = 0; i < dispatch_.size(); ++i) {
        Component* c = dispatch_[i];
        if (!c->started_ || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        Guard(*c, "OnUpdate", [c] { c->OnUpdate(); });
    }
}

// The routine runs at once, up to its first wait. The state parameter keeps the frame alive
// throughout, even if the list drops its own entry meanwhile.
void Runtime::StartRoutineOn(Component& /*owner*/, std::shared_ptr<RoutineState> state) {
    routines_.push_back(state);
    ResumeRoutine(*state);
}

// Runs the coroutine to its next suspension. The running flag stops ReleaseGraveyard from
// destroying the frame underneath it.
void Runtime::ResumeRoutine(RoutineState& state) {
    state.running = true;
    state.handle.resume();
    state.running = false;
    auto& promise = state.handle.promise();
    if (promise.error) {
        std::exception_ptr error = std::exchange(promise.error, nullptr);
        auto* owner = const_cast<Component*>(state.ownerComponent);
        // The stored exception is rethrown inside the guard to be logged like a failing hook. With
        // the owner gone there is no component to name, so the error is dropped.
        if (state.owner->alive) {
            Guard(*owner, "routine", [&] { std::rethrow_exception(error); });
        }
        state.finished = true;
    }
    if (state.handle.done()) state.finished = true;
    state.suspendedFrame = TimeState::Current().frameCount;
}

namespace {
// A wait whose predicate, operation or routine is null counts as over, so awaiting an empty
// RoutineHandle costs one frame instead of hanging.
bool WaitIsOver(const RoutineWait& wait) {
    const TimeState& time = TimeState::Current();
    switch (wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            return time.time + timeTolerance >= wait.until;
        case RoutineWait::Kind::SecondsRealtime:
            return time.realtime + timeTolerance >= wait.until;
        case RoutineWait::Kind::Until:
            return !wait.predicate || wait.predicate();
        case RoutineWait::Kind::Async:
            return !wait.async || wait.async->done;
        case RoutineWait::Kind::Routine:
            return !wait.routine || wait.routine->finished;
    }
    return true;
}
}  // namespace

// Resumes each routine whose wait is over, in starting order. A routine awaiting one that stands
// earlier in the list can go on in the same pass; one awaiting a later entry goes on next frame.
void Runtime::RunRoutinePhase() {
    const std::int64_t frame = TimeState::Current().frameCount;
    bool anyFinished = false;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // Copied, not referenced: a resumed routine may start another and reallocate routines_.
        std::shared_ptr<RoutineState> state = routines_[i];
        if (state->finished || !state->owner->alive) {
            state->finished = true;
            anyFinished = true;
            continue;
        }
        // A routine never resumes in the frame it suspended in.
        if (state->suspendedFrame >= frame) continue;
        bool over = false;
        // If the predicate throws, over stays false, so the failure is logged and the wait is
        // tried again next frame.
        Guard(*const_cast<Component*>(state->ownerComponent), "routine wait",
              [&] { over = WaitIsOver(state->handle.promise().wait); });
        if (!over) continue;
        ResumeRoutine(*state);
        anyFinished = anyFinished || state->finished;
    }
    if (anyFinished) std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

void Runtime::StopRoutine(const std::shared_ptr<RoutineState>& state) {
    // The frame is destroyed when the scheduler drops the state, never while it is running.
    state->finished = true;
}

// Only marks the states, since the owner may be stopping them from inside one of its own routines.
void Runtime::StopRoutinesOf(const Component& owner) {
    for (auto& state : routines_) {
        if (state->ownerComponent == &owner) state->finished = true;
    }
}

// A negative delay counts as 0, and the frame number holds the call back until the next frame:
// delay 0 in frame 7 runs in frame 8. The due time is scaled, so a longer delay stands still at
// time scale 0.
void Runtime::ScheduleCall(Component& owner, std::string name, std::function<void()> call, float delay) {
    calls_.push_back({owner.Liveness(), &owner, std::move(name), std::move(call),
                      TimeState::Current().time + std::max(0.0f, delay), TimeState::Current().frameCount});
}

// A null name cancels all calls of the owner. Entries are only marked, as this may be called from
// a delayed call while the list is being walked.
void Runtime::CancelCalls(const Component& owner, const std::string* name) {
    for (auto& call : calls_) {
        if (call.component == &owner && (name == nullptr || call.name == *name)) call.cancelled = true;
    }
}

bool Runtime::HasCall(const Component& owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.component == &owner && c.name == name;
    });
}

void Runtime::RunDelayedCalls() {
    if (calls_.empty()) return;
    const TimeState& time = TimeState::Current();
    bool anyDone = false;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        DelayedCall& call = calls_[i];
        if (call.cancelled || !call.owner->alive) {
            call.cancelled = true;
            anyDone = true;
            continue;
        }
        if (call.scheduledFrame >= time.frameCount || time.time + timeTolerance < call.due) continue;
        // Marked before it runs, so inside the call HasCall no longer counts it, and scheduling
        // the same name again adds a fresh entry.
        call.cancelled = true;
        anyDone = true;
        // Move out first: the call may schedule more and reallocate calls_.
        std::function<void()> work = std::move(call.call);
        Component* component = call.component;
        Guard(*component, "Invoke", [&] { work(); });
    }
    if (anyDone) std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}

// started_ is not checked here, so a component can get this hook before its OnStart.
void Runtime::SendApplicationPause(bool paused) {
    MergePending();
    for (std::size_t i = 0; i < dispatch_.size(); ++i) {
        Component* c = dispatch_[i];
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        Guard(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
    if (paused) AfterPauseHooks().Invoke();
}

// One event for the whole process: subscriptions outlast the runtime they were made under.
Event<>& Runtime::AfterPauseHooks() {
    static Event<> afterPauseHooks;
    return afterPauseHooks;
}

void Runtime::SendApplicationFocus(bool focused) {
    MergePending();
    for (std::size_t i = 0; i < dispatch_.size(); ++i) {
        Component* c = dispatch_[i];
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        Guard(*c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    }
}

void Runtime::Bury(std::unique_ptr<Object> object) {
    graveyard_.push_back(std::move(object));
}

// Frees destroyed objects. The raw pointers in dispatch_ and pending_ and the entries of dead
// owners must go first, or the next frame would follow them into freed memory.
void Runtime::ReleaseGraveyard() {
    if (graveyard_.empty()) return;
    auto gone = [](const Component* c) { return c->IsDestroyed(); };
    std::erase_if(dispatch_, gone);
    std::erase_if(pending_, gone);
    for (auto& state : routines_) {
        if (!state->owner->alive) state->finished = true;
    }
    // A finished routine that is still inside resume() is kept; a later pass drops it.
    std::erase_if(routines_, [](const auto& s) { return s->finished && !s->running; });
    std::erase_if(calls_, [](const DelayedCall& c) { return !c.owner->alive; });
    // Objects buried while releasing (destroy hooks of the freed) wait for the next pass.
    std::vector<std::unique_ptr<Object>> batch;
    batch.swap(graveyard_);
    batch.clear();
}

void Runtime::ReportHookFailure(const Component& component, const char* hook, const char* what) {
    const GameObject* go = component.gameObject();
    Log::Error(std::string(hook) + " of " + component.Type().name + " on '" + (go ? go->Path() : "?") +
               "' failed: " + what);
}

}  // namespace Engine
