/*
 * Keeps two scenes, the active one and one whose objects outlive a load, and swaps the active one.
 * A load by name or from text first builds a whole new scene off to the side, then hands it to
 * Replace, so a failure while parsing or building leaves the running scene alone. LoadScene only
 * notes the name; ApplyPendingLoad picks it up later and does the work through LoadSceneNow.
 */
#include "engine/scene/SceneManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/SceneLoadError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/system/InputGates.h"

namespace Engine {

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::AttachTo(Runtime& runtime) {
    auto scenes = std::make_shared<SceneManager>();
    runtime.AttachScenes(scenes, *scenes);
}

SceneManager& SceneManager::Current() {
    return Runtime::Current().Scenes();
}

void SceneManager::LoadScene(std::string_view name) {
    // A second request before the load is applied overwrites the first, and an empty name cancels
    // it.
    Current().pendingLoad_ = std::string(name);
}

void SceneManager::LoadSceneNow(std::string_view name) {
    // The name becomes part of a path, so it is checked first; "Menu" gives "scenes/Menu.json".
    if (!InputGates::IsSafeFileName(name))
        throw SceneLoadError("scene name '" + std::string(name) + "' is not valid");
    const std::string file = "scenes/" + std::string(name) + ".json";
    auto scene = std::make_unique<Scene>(std::string(name));
    SceneLoader::Load(SceneLoader::ParseFile(file), file, *scene);
    Replace(std::move(scene));
}

void SceneManager::LoadSceneFromText(std::string_view text, std::string_view file) {
    auto scene = std::make_unique<Scene>(std::string(file));
    SceneLoader::Load(SceneLoader::ParseText(text, file), file, *scene);
    Replace(std::move(scene));
}

void SceneManager::Replace(std::unique_ptr<Scene> scene) {
    // The old objects move to the runtime's graveyard, so the emptied scene can go at once.
    active_->DestroyAll();
    active_ = std::move(scene);
    // Awake comes after the switch, so code it runs finds the new scene as the active one.
    active_->Awake();
}

std::vector<Scene*> SceneManager::RunningScenes() {
    return {active_.get(), persistent_.get()};
}

std::vector<ObjectOwner*> SceneManager::RunningOwners() {
    return {active_.get(), persistent_.get()};
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // The whole hierarchy moves: for a child, its topmost ancestor is kept, with a warning.
    GameObject& root = *object.transform()->root()->gameObject();
    if (&root != &object)
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping '" + root.name() + "'");
    Scene& persistent = Current().PersistentScene();
    if (root.scene() != &persistent) root.scene()->MoveTo(root, persistent);
}

void SceneManager::ApplyPendingLoad() {
    if (pendingLoad_.empty()) return;
    // Emptied before loading, so a broken scene is reported once rather than every frame, and a
    // load requested while the new scene wakes stays pending.
    const std::string name = std::exchange(pendingLoad_, {});
    try {
        LoadSceneNow(name);
    } catch (const SceneLoadError& error) {
        Log::Error(std::string("scene: ") + error.what());
    }
}

void SceneManager::UnloadAll() {
    active_->DestroyAll();
    persistent_->DestroyAll();
}

}  // namespace Engine
