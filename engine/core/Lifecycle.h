#pragma once

#include <memory>
#include <vector>

namespace Engine {

class Component;
class GameObject;

// The hook sequences of activation, deactivation and destruction over a hierarchy.
class Lifecycle {
public:
    // Creation and enable hooks for every component of `root`'s subtree that is active in the
    // hierarchy and has not had them, by execution order then creation order.
    static void Activate(GameObject& root);
    static void Activate(const std::vector<GameObject*>& roots);
    // Disable hooks, children first, for a subtree that just stopped being active; stops its routines.
    static void Deactivate(GameObject& root);
    // Disable and destroy hooks (children first), then the subtree is gone for every query.
    static void DestroyObject(GameObject& object);
    static void DestroyComponent(Component& component);
    // Creation and enable hooks of a component added to a live object.
    static void AttachLive(Component& component);
    static void EnableComponent(Component& component);
    static void DisableComponent(Component& component);
    // Recomputes the cached active-in-hierarchy flags of a subtree.
    static void RefreshActive(GameObject& root);

private:
    static void CallDisable(Component& component);
    static void CallDestroy(Component& component);
};

}  // namespace Engine
