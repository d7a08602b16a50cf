/*
 * Finds, loads and caches assets by their path under one root folder. LoadAny answers from the
 * cache first; on a miss LoadUncached checks the path and picks a loader, by "kind" for a JSON
 * file and by extension for others. The root, the loaders and the cache sit in a single Database
 * shared by all the static methods, so a loader must be registered before an asset that needs it
 * is loaded.
 */
#include "engine/scene/AssetDatabase.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/scene/SceneLoader.h"
#include "engine/system/BoundedFile.h"
#include "engine/system/InputGates.h"

namespace Engine {

namespace {

// The assets folder beside the running program, until someone sets the root.
std::filesystem::path DefaultRoot() {
    std::error_code error;
    // On Linux this link leads to the running executable, so a program at /opt/game/run uses
    // /opt/game/assets. If it cannot be resolved, the folder is taken relative to the working
    // directory.
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::filesystem::path("assets") : program.parent_path() / "assets";
}

struct Database {
    std::filesystem::path root = DefaultRoot();
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, AssetDatabase::Loader, std::less<>> kinds;
    std::map<std::string, AssetDatabase::Loader, std::less<>> extensions;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache;
};

// Built on first use, so it is ready even for a call made during static initialisation.
Database& Db() {
    static Database db;
    return db;
}

// Asset paths come from scene files: keep them inside the assets folder.
bool IsSafeAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    std::size_t start = 0;
    // The bound includes path.size() so that a trailing slash yields a last, empty part: "a/" is
    // checked as "a" and then "".
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (!InputGates::IsSafeFileName(part)) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::shared_ptr<Asset> LoadUncached(const std::string& path) {
    Database& db = Db();
    if (!IsSafeAssetPath(path))
        throw SceneLoadError("asset '" + path + "': not a path inside the assets folder");
    const std::filesystem::path full = db.root / path;
    std::error_code error;
    // With the error_code overload a filesystem error gives false instead of throwing, so it is
    // reported as a missing file.
    if (!std::filesystem::is_regular_file(full, error))
        throw SceneLoadError("asset '" + path + "': file not found");
    // The extension keeps its dot and its case: "ui/icon.png" gives ".png", and a registered
    // extension must match exactly.
    const std::string extension = full.extension().string();
    if (extension == ".json") {
        const nlohmann::json description = SceneLoader::ParseText(AssetDatabase::ReadFile(path), path);
        if (!description.is_object() || !description.contains("kind") || !description["kind"].is_string()) {
            throw SceneLoadError("asset '" + path + "': missing \"kind\"");
        }
        const std::string kind = description["kind"].get<std::string>();
        auto loader = db.kinds.find(kind);
        if (loader == db.kinds.end())
            throw SceneLoadError("asset '" + path + "': unknown kind '" + kind + "'");
        // The description is a local, so a loader may use the pointer only during the call.
        return loader->second(path, &description);
    }
    auto loader = db.extensions.find(extension);
    if (loader == db.extensions.end()) {
        throw SceneLoadError("asset '" + path + "': no loader for '" + extension + "' files");
    }
    return loader->second(path, nullptr);
}

}  // namespace

std::string AssetDatabase::ReadFile(std::string_view path, std::size_t maxBytes) {
    const std::string name(path);
    if (!IsSafeAssetPath(path))
        throw SceneLoadError("asset '" + name + "': not a path inside the assets folder");
    std::string problem;
    std::optional<std::string> bytes = BoundedFile::Read(Db().root / path, maxBytes, problem);
    if (bytes) return std::move(*bytes);
    if (problem == "not found") problem += " under " + Db().root.string();
    throw SceneLoadError("asset '" + name + "': file " + problem);
}

void AssetDatabase::SetRoot(std::filesystem::path root) {
    Db().root = std::move(root);
    // Cache keys are relative paths, which may name different files under the new root. Registered
    // loaders are kept.
    Db().cache.clear();
}

const std::filesystem::path& AssetDatabase::Root() {
    return Db().root;
}

std::filesystem::path AssetDatabase::FullPath(std::string_view path) {
    return Db().root / path;
}

void AssetDatabase::RegisterKind(const std::string& kind, Loader loader) {
    // Registering a kind again replaces its loader; assets already cached stay as they are.
    Db().kinds[kind] = std::move(loader);
}

void AssetDatabase::RegisterExtension(const std::string& extension, Loader loader) {
    Db().extensions[extension] = std::move(loader);
}

std::shared_ptr<Asset> AssetDatabase::LoadAny(std::string_view path) {
    Database& db = Db();
    if (auto it = db.cache.find(path); it != db.cache.end()) return it->second;
    const std::string key(path);
    std::shared_ptr<Asset> asset;
    try {
        asset = LoadUncached(key);
    } catch (const SceneLoadError&) {
        // Passed on unchanged, so the message does not get a second asset prefix; other exceptions
        // are wrapped below.
        throw;
    } catch (const std::exception& error) {
        throw SceneLoadError("asset '" + key + "': " + error.what());
    }
    if (!asset) throw SceneLoadError("asset '" + key + "': the loader produced nothing");
    asset->path = key;
    // A name set by the loader wins; otherwise "meshes/crate.json" is named "crate".
    if (asset->name.empty()) asset->name = std::filesystem::path(key).stem().string();
    // Reached only after success, so a path that failed is tried again on the next request.
    db.cache[key] = asset;
    return asset;
}

// The asset must not be null. It replaces any entry under the same path, and LoadAny then returns
// it without reading a file until the cache is cleared.
void AssetDatabase::Add(const std::string& path, std::shared_ptr<Asset> asset) {
    asset->path = path;
    Db().cache[path] = std::move(asset);
}

void AssetDatabase::Clear() {
    Db().cache.clear();
}

}  // namespace Engine
