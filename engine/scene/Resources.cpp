/*
 * Loads a prefab by its bare name and turns a refused name or a SceneLoadError into a warning and
 * a null result.
 */
#include "engine/scene/Resources.h"

#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "engine/system/InputGates.h"

namespace Engine {

std::shared_ptr<Prefab> Resources::Load(std::string_view name) {
    if (!InputGates::IsSafeFileName(name)) {
        Log::Warning("resources: '" + std::string(name) + "' is not a valid resource name");
        return nullptr;
    }
    try {
        // The name "PasswordCanvas" becomes "resources/PasswordCanvas.json".
        return AssetDatabase::Load<Prefab>("resources/" + std::string(name) + ".json");
    } catch (const SceneLoadError& error) {
        Log::Warning(std::string("resources: ") + error.what());
        return nullptr;
    }
}

}  // namespace Engine
