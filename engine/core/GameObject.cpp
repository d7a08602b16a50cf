/*
 * Implements scene nodes: creating and finding them, walking to parents and children through the
 * Transform, switching them on and off, and attaching components. State is updated before hooks
 * run: SetActive refreshes the cached activeInHierarchy_ before it calls Lifecycle, and
 * AddComponent attaches the component first. In a scene that is not running, both change state
 * without running hooks.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOwner.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneHost.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

GameObject::GameObject(ObjectOwner* scene, std::string name) : name_(std::move(name)), scene_(scene) {}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    // A child is made by its parent's scene; only an object without a parent needs a current
    // Runtime.
    ObjectOwner& scene =
        parent != nullptr ? *parent->gameObject()->scene() : Runtime::Current().Host().ActiveOwner();
    return scene.CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) {
    for (ObjectOwner* scene : Runtime::Current().Host().RunningOwners()) {
        if (GameObject* found = scene->Find(name)) return found;
    }
    return nullptr;
}

bool GameObject::IsLive(const Component* component) {
    return component != nullptr && !component->IsDestroyed();
}

GameObject* GameObject::ParentObject() const {
    const Transform* parent = transform_->parent();
    return parent != nullptr ? parent->gameObject() : nullptr;
}

std::size_t GameObject::ChildCount() const {
    return transform_->Children().size();
}

// The index is not checked and must be below ChildCount().
GameObject* GameObject::ChildAt(std::size_t index) const {
    return transform_->Children()[index]->gameObject();
}

std::string GameObject::Path() const {
    std::string path = name_;
    // Built from the leaf up: "Leaf", "Child/Leaf", "Root/Child/Leaf". An object that has no
    // transform yet gives just its name.
    for (const Transform* t = transform_ ? transform_->parent() : nullptr; t != nullptr; t = t->parent()) {
        path = t->gameObject()->name() + "/" + path;
    }
    return path;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    Lifecycle::RefreshActive(*this);
    // Hooks follow the effective state, not the flag. Switching on a child of an inactive parent
    // sets activeSelf_, but activeInHierarchy_ stays false, so nothing runs until the parent is
    // activated.
    if (wasActive == activeInHierarchy_ || !scene_->IsRunning()) return;
    if (activeInHierarchy_) {
        Lifecycle::Activate(*this);
    } else {
        Lifecycle::Deactivate(*this);
    }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::Error("cannot add component '" + type.name + "' to '" + Path() + "': the type is abstract");
        return nullptr;
    }
    Component* component = Attach(type.create());
    // Otherwise created_ stays false, and OnCreate waits for a later activation.
    if (scene_->IsRunning() && activeInHierarchy_) Lifecycle::AttachLive(*component);
    return component;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    // Must come before any hook, since the component reaches its name, transform and siblings
    // through this pointer.
    component->gameObject_ = this;
    components_.push_back(std::move(component));
    return components_.back().get();
}

}  // namespace Engine
