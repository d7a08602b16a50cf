/*
 * Drives components through their hooks as objects are activated, deactivated or destroyed. Two
 * flags on each component keep the hooks paired: created_ allows OnDestroy only after OnCreate,
 * and enableHookCalled_ allows OnDisable only after OnEnable. Activation follows execution order,
 * while teardown goes from children to parents. Hooks may change the hierarchy or the component
 * lists, so loops that call them run over pointers gathered beforehand. Destroyed objects and
 * components pass to the current Runtime through Bury, after their hooks.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOwner.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

void CollectPreOrder(GameObject& go, std::vector<GameObject*>& out) {
    // Skips the whole subtree of a destroyed object, not just the object itself.
    if (go.IsDestroyed()) return;
    out.push_back(&go);
    for (Transform* child : go.transform()->Children()) CollectPreOrder(*child->gameObject(), out);
}

std::vector<Component*> ComponentsOf(const std::vector<GameObject*>& objects) {
    std::vector<Component*> components;
    for (GameObject* go : objects) {
        for (const auto& c : go->Components()) components.push_back(c.get());
    }
    return components;
}

// Leaves out enabled_ on purpose of the callers: OnCreate runs on disabled components too, and
// OnEnable tests the flag separately.
bool Live(const Component& c) {
    return !c.IsDestroyed() && c.gameObject()->activeInHierarchy();
}

}  // namespace

void Lifecycle::RefreshActive(GameObject& root) {
    const Transform* parent = root.transform()->parent();
    const bool parentActive = parent == nullptr || parent->gameObject()->activeInHierarchy();
    // Set before the recursion, because each child reads its parent's cached value. A child with
    // activeSelf_ true under an inactive parent comes out false.
    root.activeInHierarchy_ = root.activeSelf_ && parentActive;
    for (Transform* child : root.transform()->Children()) RefreshActive(*child->gameObject());
}

void Lifecycle::Activate(GameObject& root) {
    Activate(std::vector<GameObject*>{&root});
}

void Lifecycle::Activate(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> objects;
    for (GameObject* root : roots) CollectPreOrder(*root, objects);
    std::vector<Component*> components = ComponentsOf(objects);
    // Sorts the components of all roots together, so execution order holds across objects. With
    // order and creation index (0, 7), (0, 3) and (-10, 9), the run goes 9, 3, 7.
    std::stable_sort(components.begin(), components.end(), [](const Component* a, const Component* b) {
        const int orderA = a->Type().executionOrder;
        const int orderB = b->Type().executionOrder;
        return orderA != orderB ? orderA < orderB : a->CreationIndex() < b->CreationIndex();
    });
    for (Component* c : components) {
        // A hook that ran earlier in this loop may have destroyed or deactivated this component.
        if (!Live(*c)) continue;
        if (!c->created_) {
            // Set before the hook, so an activation triggered from inside OnCreate doesn't run it
            // a second time.
            c->created_ = true;
            Runtime::Current().Schedule(*c);
            Runtime::Guard(*c, "OnCreate", [c] { c->OnCreate(); });
        }
        // Checked afresh because OnCreate may have disabled or destroyed the component, or toggled
        // enabled so that OnEnable has already run.
        if (Live(*c) && c->enabled_ && !c->enableHookCalled_) {
            c->enableHookCalled_ = true;
            Runtime::Guard(*c, "OnEnable", [c] { c->OnEnable(); });
        }
    }
}

// Stops routines but leaves delayed calls pending; only destruction cancels those here.
void Lifecycle::Deactivate(GameObject& root) {
    std::vector<GameObject*> objects;
    CollectPreOrder(root, objects);
    // Children first: the reverse of the pre-order visits every child before its parent.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        std::vector<Component*> components;
        for (const auto& c : (*it)->Components()) components.push_back(c.get());
        for (Component* c : components) {
            if (c->IsDestroyed()) continue;
            if (Runtime::HasCurrent()) Runtime::Current().StopRoutinesOf(*c);
            CallDisable(*c);
        }
    }
}

void Lifecycle::CallDisable(Component& c) {
    if (!c.enableHookCalled_) return;
    // Cleared before the hook, so disabling the component again from inside OnDisable doesn't
    // repeat it.
    c.enableHookCalled_ = false;
    Runtime::Guard(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Lifecycle::CallDestroy(Component& c) {
    // A component whose object was never activated has had no OnCreate, so it gets no OnDestroy
    // either.
    if (!c.created_) return;
    Runtime::Guard(c, "OnDestroy", [&c] { c.OnDestroy(); });
}

void Lifecycle::DestroyObject(GameObject& object) {
    std::vector<GameObject*> objects;
    CollectPreOrder(object, objects);
    // Gone for every query from now on; the hooks below still run on the marked objects.
    for (GameObject* go : objects) {
        go->MarkDestroyed();
        for (const auto& c : go->Components()) c->MarkDestroyed();
    }
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        std::vector<Component*> components;
        for (const auto& c : (*it)->Components()) components.push_back(c.get());
        for (Component* c : components) {
            if (Runtime::HasCurrent()) {
                Runtime::Current().StopRoutinesOf(*c);
                Runtime::Current().CancelCalls(*c, nullptr);
            }
            CallDisable(*c);
            CallDestroy(*c);
        }
    }
    // Comes after the hooks, so they can still reach the parent, for instance through Path(). Only
    // the root is detached; links inside the subtree stay.
    object.transform()->DetachFromParent();
    // Each from its own scene: a child made under a root that went on to another scene stays where it was
    // made.
    for (GameObject* go : objects) {
        auto owned = go->scene()->Take(*go);
        if (Runtime::HasCurrent()) {
            Runtime::Current().Bury(std::move(owned));
        }
    }
}

void Lifecycle::DestroyComponent(Component& component) {
    component.MarkDestroyed();
    if (Runtime::HasCurrent()) {
        Runtime::Current().StopRoutinesOf(component);
        Runtime::Current().CancelCalls(component, nullptr);
    }
    CallDisable(component);
    CallDestroy(component);
    auto& list = component.gameObject_->components_;
    // Searched only after the hooks, which may have added or removed components and moved the
    // positions. Not finding it means it was already taken out.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it == list.end()) return;
    // Moved out before the erase, which would otherwise delete the component while it is still
    // needed for Bury.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    if (Runtime::HasCurrent()) Runtime::Current().Bury(std::move(owned));
}

// Callers make sure that the scene is running, the object is active and OnCreate has not run; none
// of this is checked here.
void Lifecycle::AttachLive(Component& c) {
    c.created_ = true;
    Runtime::Current().Schedule(c);
    Runtime::Guard(c, "OnCreate", [&c] { c.OnCreate(); });
    if (Live(c) && c.enabled_ && !c.enableHookCalled_) {
        c.enableHookCalled_ = true;
        Runtime::Guard(c, "OnEnable", [&c] { c.OnEnable(); });
    }
}

void Lifecycle::EnableComponent(Component& c) {
    // On an inactive object only the enabled flag changes; Activate reads it later and runs the
    // hooks then.
    if (!c.gameObject()->scene()->IsRunning() || !c.gameObject()->activeInHierarchy()) return;
    if (!c.created_) {
        AttachLive(c);
        return;
    }
    if (!c.enableHookCalled_) {
        c.enableHookCalled_ = true;
        Runtime::Guard(c, "OnEnable", [&c] { c.OnEnable(); });
    }
}

void Lifecycle::DisableComponent(Component& c) {
    // Needs no check of scene or object, since CallDisable does nothing unless OnEnable has run.
    CallDisable(c);
}

}  // namespace Engine
