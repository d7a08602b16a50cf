/*
 * Owns the game objects of one scene in a flat list, while parent and child links live in their
 * transforms. CreateObject adds to the list, Take and Adopt pass ownership between owners, and the
 * lookups walk it in order. Destroyed objects can still be in the list, so the lookups and the
 * count test IsDestroyed. Instantiate and Awake call Lifecycle::Activate only when the scene is
 * running.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/HierarchyCopier.h"

namespace Engine {

Scene::Scene(std::string name, bool running) : ObjectOwner(running), name_(std::move(name)) {}

Scene::~Scene() {
    // Children before parents, without hooks: a running scene has been emptied by DestroyAll already.
    while (!objects_.empty()) objects_.pop_back();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent, const TypeInfo* transformType) {
    auto object = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* go = object.get();
    // A given type must derive from Transform and have a create function: the call and the cast
    // below are not checked.
    const TypeInfo& type = transformType != nullptr ? *transformType : Transform::StaticType();
    auto* transform = static_cast<Transform*>(go->Attach(type.create()));
    go->transform_ = transform;
    objects_.push_back(std::move(object));
    transform->AttachTo(parent);
    Lifecycle::RefreshActive(*go);
    return go;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        if (!object->IsDestroyed() && object->transform()->parent() == nullptr) roots.push_back(object.get());
    }
    return roots;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& object : objects_) {
        if (!object->IsDestroyed() && object->name() == name) return object.get();
    }
    return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // For "Canvas/MainMenu" the slash is at 6, so the root name is "Canvas" and the rest
    // "MainMenu"; without a slash the whole path is the root name. Roots can share a name, so a
    // failed search goes on with the next one.
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : RootObjects()) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* found = root->transform()->Find(path.substr(slash + 1))) return found->gameObject();
    }
    return nullptr;
}

std::size_t Scene::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->IsDestroyed(); }));
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    GameObject* root = HierarchyCopier::Copy(original, *this, parent);
    if (IsRunning() && root->activeInHierarchy()) Lifecycle::Activate(*root);
    return root;
}

void Scene::Awake() {
    if (IsRunning()) Lifecycle::Activate(RootObjects());
}

void Scene::MoveTo(GameObject& root, ObjectOwner& target) {
    // The subtree is gathered before anything moves. Each object must be owned by this scene, as
    // Take returns null for one it does not find. Only ownership and scene_ change here, not the
    // transform links.
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{root.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(t->gameObject());
        for (Transform* child : t->Children()) stack.push_back(child);
    }
    for (GameObject* go : subtree) {
        target.Adopt(Take(*go));
        go->scene_ = &target;
    }
}

void Scene::DestroyAll() {
    // RootObjects returns a separate list, so the loop does not walk objects_ while objects are
    // being destroyed.
    for (GameObject* root : RootObjects()) Lifecycle::DestroyObject(*root);
}

std::unique_ptr<GameObject> Scene::Take(GameObject& object) {
    auto it =
        std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    objects_.push_back(std::move(object));
}

}  // namespace Engine
