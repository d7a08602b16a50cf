#include "game/tween/SimpleTweener.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/tween/TweenColor.h"
#include "game/tween/TweenFloat.h"
#include "game/tween/TweenInt.h"
#include "game/tween/TweenVector2.h"
#include "game/tween/TweenVector3.h"

namespace Halvex::SimpleTween {

namespace {

std::string ReadableName(const std::type_info& type) {
    int status = 0;
    // The demangler returns null on failure, in which case the raw type name is used; freeing null
    // is harmless.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);  // NOLINT: allocated by the demangler with malloc
    return name;
}

}  // namespace

// Ends a pass even when a setter or callback throws (the engine logs it and goes on with the frame).
struct SimpleTweener::PassGuard {
    SimpleTweener& runner;
    explicit PassGuard(SimpleTweener& owner) : runner(owner) { runner.passRunning_ = true; }
    ~PassGuard() { runner.FinishPass(); }
    PassGuard(const PassGuard&) = delete;
    PassGuard& operator=(const PassGuard&) = delete;
};

Engine::Ref<SimpleTweener> SimpleTweener::instance;

ENGINE_DEFINE_COMPONENT(SimpleTweener)

void SimpleTweener::Describe(Engine::TypeBuilder<SimpleTweener>& type) {
    type.Name("Halvex.SimpleTween.SimpleTweener").Field("activeTweens", &SimpleTweener::activeTweens);
}

SimpleTweener& SimpleTweener::Runner() {
    // The new runner makes itself the instance as it is created.
    if (!instance) Engine::GameObject::Create("TweenHandler")->AddComponent<SimpleTweener>();
    return instance.Require();
}

// The list and the caller share ownership, so the tween keeps running if the caller drops the
// pointer. A caller that wants to stop it early keeps the pointer for RemoveTween.
std::shared_ptr<Tween> SimpleTweener::Register(SimpleTweener& runner, std::shared_ptr<Tween> tween) {
    runner.tweens.push_back(tween);
    return tween;
}

std::shared_ptr<Tween> SimpleTweener::Create(Getter<float> getter, Setter<float> setter, float end,
                                             float duration) {
    SimpleTweener& runner = Runner();
    // The getter is called once, here, and not kept: later changes to the value made elsewhere do
    // not move the start. The other overloads do the same.
    const float start = getter();
    return Register(runner, std::make_shared<TweenFloat>(std::move(setter), start, end, duration));
}

std::shared_ptr<Tween> SimpleTweener::Create(Getter<int> getter, Setter<int> setter, int end,
                                             float duration) {
    SimpleTweener& runner = Runner();
    const int start = getter();
    return Register(runner, std::make_shared<TweenInt>(std::move(setter), start, end, duration));
}

std::shared_ptr<Tween> SimpleTweener::Create(Getter<Engine::Vector2> getter, Setter<Engine::Vector2> setter,
                                             Engine::Vector2 end, float duration) {
    SimpleTweener& runner = Runner();
    const Engine::Vector2 start = getter();
    return Register(runner, std::make_shared<TweenVector2>(std::move(setter), start, end, duration));
}

std::shared_ptr<Tween> SimpleTweener::Create(Getter<Engine::Vector3> getter, Setter<Engine::Vector3> setter,
                                             Engine::Vector3 end, float duration) {
    SimpleTweener& runner = Runner();
    const Engine::Vector3 start = getter();
    return Register(runner, std::make_shared<TweenVector3>(std::move(setter), start, end, duration));
}

std::shared_ptr<Tween> SimpleTweener::Create(Getter<Engine::Color> getter, Setter<Engine::Color> setter,
                                             Engine::Color end, float duration) {
    SimpleTweener& runner = Runner();
    const Engine::Color start = getter();
    return Register(runner, std::make_shared<TweenColor>(std::move(setter), start, end, duration));
}

std::shared_ptr<Tween> SimpleTweener::Refuse(const std::type_info& type) {
    Engine::Log::Error("Tween type not supported " + ReadableName(type));
    return nullptr;
}

void SimpleTweener::RemoveTween(const std::shared_ptr<Tween>& tween) {
    if (!tween) return;
    // Looks at the handle instead of calling Runner(), so a removal during teardown does not
    // create a new runner.
    if (SimpleTweener* runner = instance.Get()) runner->Remove(tween.get());
}

// Finds the tween by address; one that has already finished or been removed is no longer in the
// list, and the call does nothing. If B's callback removes A from [A, B, C], the list becomes
// [null, B, C]; erasing at once would move C to index 1, and the pass, going on to index 2, would
// skip it.
void SimpleTweener::Remove(const Tween* tween) {
    const auto found =
        std::find_if(tweens.begin(), tweens.end(),
                     [tween](const std::shared_ptr<Tween>& entry) { return entry.get() == tween; });
    if (found == tweens.end()) return;
    if (!passRunning_) {
        tweens.erase(found);
        return;
    }
    // Mid-pass the list keeps its indices; the gap is closed when the pass ends.
    removedDuringPass_.push_back(std::move(*found));
    // The removed tween was moved to removedDuringPass_ to keep it alive, since its own Update may
    // be what is running now.
    listHasGaps_ = true;
}

void SimpleTweener::OnUpdate() {
    const float deltaTime = Engine::Time::deltaTime();
    const PassGuard guard(*this);
    // The length is re-read every step: tweens added by callbacks advance in this same pass.
    for (std::size_t index = 0; index < tweens.size(); ++index) {
        // A plain pointer, because a setter that creates a tween can reallocate the list; the
        // tween object itself stays where it is.
        Tween* tween = tweens[index].get();
        if (!tween) continue;
        tween->Update(deltaTime);
        // The slot is compared again because the setter may have removed the tween during Update;
        // its callback must then not run.
        if (!tween->IsComplete() || tweens[index].get() != tween) continue;
        Complete(index);
        // The callback may have destroyed this runner, so the remaining tweens are left alone; the
        // guard still closes the pass.
        if (IsDestroyed()) return;
    }
}

void SimpleTweener::Complete(std::size_t index) {
    // A copy: the callback may replace or remove its own tween while it runs.
    const SimpleTween::Callback callback = tweens[index]->callback;
    // Used only to recognise the slot afterwards.
    const Tween* completed = tweens[index].get();
    try {
        if (callback) callback();
    } catch (...) {
        // Retired all the same, or it would complete (and throw) again every frame.
        DropCompleted(index, completed);
        throw;
    }
    DropCompleted(index, completed);
}

void SimpleTweener::DropCompleted(std::size_t index, const Tween* completed) {
    // Unless the callback removed it already.
    if (index < tweens.size() && tweens[index].get() == completed) {
        // The slot is emptied, not erased, for the same reason as in Remove.
        tweens[index].reset();
        listHasGaps_ = true;
    }
}

void SimpleTweener::FinishPass() {
    // Cleared first, so that removals from here on erase directly.
    passRunning_ = false;
    if (listHasGaps_) {
        std::erase(tweens, nullptr);
        listHasGaps_ = false;
    }
    removedDuringPass_.clear();
    // Counted after compaction, so empty slots are left out; tweens added or removed between
    // passes show up after the next one.
    activeTweens = static_cast<int>(tweens.size());
}

void SimpleTweener::OnCreate() {
    // A runner that comes with the scene is the one every tween goes to; a later one stays idle.
    if (!instance) instance = this;
}

// The handle is cleared only if it still refers to this runner, so a successor that has already
// taken its place is kept.
void SimpleTweener::OnDestroy() {
    // Compared by handle: Get() is already null for a destroyed runner.
    if (instance.Raw() == Liveness()) instance.Reset();
}

}  // namespace Halvex::SimpleTween
