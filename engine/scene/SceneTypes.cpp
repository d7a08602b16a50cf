/*
 * Hands the prefab loader and the scene manager's maker to the engine, ready for runtimes made
 * afterwards.
 */
#include "engine/scene/SceneTypes.h"

#include "engine/core/Runtime.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

void RegisterSceneTypes() {
    AssetDatabase::RegisterKind("prefab", SceneLoader::LoadPrefab);
    Runtime::InstallSceneMaker(SceneManager::AttachTo);
}

}  // namespace Engine
