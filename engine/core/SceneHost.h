#pragma once

#include <vector>

namespace Engine {

class ObjectOwner;

// The running scenes as the object model and the frame drive them. Each runtime gets its host from
// the scene library (its SceneManager); a runtime without one has nowhere to put objects.
class SceneHost {
public:
    virtual ~SceneHost() = default;

    // Where objects made without a parent go.
    [[nodiscard]] virtual ObjectOwner& ActiveOwner() = 0;
    // Every running owner, the active one first: lookups by name search them in turn.
    [[nodiscard]] virtual std::vector<ObjectOwner*> RunningOwners() = 0;
    // End of frame, after destruction: the scene load asked for during the frame.
    virtual void ApplyPendingLoad() = 0;
    // Shutdown: every object of every scene is destroyed, with its hooks.
    virtual void UnloadAll() = 0;
};

}  // namespace Engine
