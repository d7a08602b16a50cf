#pragma once
// Template finds of GameObject; included at the end of GameObject.h.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

template <typename T>
T* GameObject::Live(Component* c) {
    if (c == nullptr || c->IsDestroyed()) return nullptr;
    return dynamic_cast<T*>(c);
}

template <typename F>
void GameObject::Walk(bool includeInactive, F&& visit) const {
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy())) return;
    if (!visit(*this)) return;
    for (Transform* child : transform_->Children()) {
        child->gameObject()->Walk(includeInactive, visit);
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    Walk(includeInactive, [&](const GameObject& go) {
        if (found == nullptr) found = go.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    Walk(includeInactive, [&](const GameObject& go) {
        for (T* c : go.GetComponents<T>()) found.push_back(c);
        return true;
    });
    return found;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace Engine
