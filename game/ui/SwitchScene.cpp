/*
 * Schedules a scene load when the component starts. ChangeScene is also registered by name and
 * does not wait for the delay when called directly.
 */
#include "game/ui/SwitchScene.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"

ENGINE_DEFINE_COMPONENT(SwitchScene)

void SwitchScene::Describe(Engine::TypeBuilder<SwitchScene>& type) {
    type.Name("SwitchScene")
        .Field("sceneName", &SwitchScene::sceneName)
        .Field("delay", &SwitchScene::delay)
        .Method("ChangeScene", &SwitchScene::ChangeScene);
}

void SwitchScene::OnStart() {
    Invoke(&SwitchScene::ChangeScene, delay);
}

void SwitchScene::ChangeScene() {
    Engine::SceneManager::LoadScene(sceneName);
}
