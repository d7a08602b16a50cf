/*
 * Holds the one object that currently answers the screens, paired with the component that owns it.
 * The owner's reference tells whether the raw control pointer may still be followed.
 */
#include "game/ui/RunControl.h"

#include "engine/core/Component.h"
#include "engine/core/NullReferenceError.h"

namespace Halvex::Spiralrun {

namespace {

struct Served {
    Engine::Ref<Engine::Component> owner;
    RunControl* control = nullptr;
};

Served& TheServed() {
    static Served served;
    return served;
}

}  // namespace

void RunControl::Serve(Engine::Component& owner, RunControl& control) {
    TheServed() = {&owner, &control};
}

void RunControl::Withdraw(const Engine::Component& owner) {
    // Once another owner has taken over, a late withdrawal by the earlier one changes nothing.
    if (TheServed().owner.Get() == &owner) TheServed() = {};
}

RunControl& RunControl::Current() {
    const Served& served = TheServed();
    if (!served.owner || served.control == nullptr)
        throw Engine::NullReferenceError("nobody controls the run");
    return *served.control;
}

}  // namespace Halvex::Spiralrun
