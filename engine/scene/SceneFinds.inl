#pragma once
// Template finds of Scene; included at the end of Scene.h.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (GameObject* root : RootObjects()) {
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (GameObject* root : RootObjects()) {
        for (T* c : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(c);
    }
    return found;
}

}  // namespace Engine
