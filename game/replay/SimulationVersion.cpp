#include "game/replay/SimulationVersion.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneLoader.h"
#include "game/replay/StateHash.h"

namespace Halvex::Spiralrun {

namespace {

using Json = nlohmann::json;

// The game scene's objects that decide a run: the tube's generator and its piece templates, and the
// craft with its steering and speed. The menus, the camera and the effects are left out.
constexpr const char* gameScene = "scenes/Game.json";
constexpr const char* runObjects[] = {"LevelManager", "PieceTemplates"};
constexpr const char* craftObject = "Craft";
// Folders whose every file can change a run: the pieces' layouts and the shapes that collide.
constexpr const char* runFolders[] = {"prefabs", "meshes"};
constexpr const char* layers = "config/layers.json";

// A file's content, not its layout: re-indenting a file keeps the version.
void AddJson(StateHash& hash, const Json& json) {
    hash.Add(std::string_view(json.dump()));
}

Json ParsedAsset(const std::string& path) {
    return Engine::SceneLoader::ParseText(Engine::AssetDatabase::ReadFile(path), path);
}

const Json* FindObject(const Json& objects, const char* name) {
    for (const Json& object : objects) {
        if (object.value("name", "") == name) return &object;
        if (object.contains("children")) {
            if (const Json* found = FindObject(object["children"], name)) return found;
        }
    }
    return nullptr;
}

void AddGameScene(StateHash& hash) {
    const Json scene = ParsedAsset(gameScene);
    const Json& objects = scene.at("objects");
    for (const char* name : runObjects) {
        const Json* object = FindObject(objects, name);
        hash.Add(std::string_view(name));
        if (object != nullptr) AddJson(hash, *object);
    }
    // The craft's own fields and where it starts; its children are the camera and the exhaust.
    if (const Json* craft = FindObject(objects, craftObject)) {
        Json flying = *craft;
        flying.erase("children");
        AddJson(hash, flying);
    }
}

void AddFolder(StateHash& hash, const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(Engine::AssetDatabase::FullPath(folder), error)) {
        if (entry.path().extension() == ".json")
            files.push_back(folder + "/" + entry.path().filename().string());
    }
    // The folder's listing order is the file system's; the hash must not be.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        hash.Add(std::string_view(file));
        AddJson(hash, ParsedAsset(file));
    }
}

std::string Work() {
    StateHash hash;
    AddGameScene(hash);
    for (const char* folder : runFolders) AddFolder(hash, folder);
    AddJson(hash, ParsedAsset(layers));
    return fmt::format("{}.{:016x}", SimulationVersion::codeRevision, hash.Value());
}

}  // namespace

std::string SimulationVersion::Current() {
    static std::mutex lock;
    static std::map<std::filesystem::path, std::string> known;
    const std::lock_guard<std::mutex> hold(lock);
    const std::filesystem::path& root = Engine::AssetDatabase::Root();
    auto found = known.find(root);
    if (found == known.end()) found = known.emplace(root, Work()).first;
    return found->second;
}

}  // namespace Halvex::Spiralrun
