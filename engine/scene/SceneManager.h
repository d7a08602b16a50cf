#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneHost.h"
#include "engine/scene/Scene.h"

namespace Engine {

class Runtime;

// The running scenes: the active one (loaded by name from assets/scenes/NAME.json) and the scene of
// objects kept across loads.
class SceneManager final : public SceneHost {
public:
    SceneManager();
    ~SceneManager() override;

    // Gives `runtime` a scene manager of its own; the runtime calls it when it is made.
    static void AttachTo(Runtime& runtime);

    [[nodiscard]] static SceneManager& Current();

    // Loads at the end of the current frame (the old scene's objects are destroyed first).
    static void LoadScene(std::string_view name);
    // Loads now; throws SceneLoadError on a broken file, leaving the current scene as it was.
    void LoadSceneNow(std::string_view name);
    // A scene from a JSON text (tests); `file` names it in messages.
    void LoadSceneFromText(std::string_view text, std::string_view file = "<text>");
    [[nodiscard]] Scene& ActiveScene() { return *active_; }
    [[nodiscard]] Scene& PersistentScene() { return *persistent_; }
    [[nodiscard]] std::vector<Scene*> RunningScenes();
    [[nodiscard]] ObjectOwner& ActiveOwner() override { return *active_; }
    [[nodiscard]] std::vector<ObjectOwner*> RunningOwners() override;
    // Keeps a root object (and its hierarchy) alive across scene loads.
    static void DontDestroyOnLoad(GameObject& object);

    // Called by the runtime at the end of a frame, and when it shuts down.
    void ApplyPendingLoad() override;
    void UnloadAll() override;

    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) {
        for (Scene* scene : RunningScenes()) {
            if (T* found = scene->FindObjectOfType<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> found;
        for (Scene* scene : RunningScenes()) {
            for (T* c : scene->FindObjectsOfType<T>(includeInactive)) found.push_back(c);
        }
        return found;
    }

private:
    void Replace(std::unique_ptr<Scene> scene);
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingLoad_;
};

}  // namespace Engine
