#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

// Loads another scene in place of this one after a delay of game time (a splash, say).
class SwitchScene : public Engine::Component {
    ENGINE_COMPONENT(SwitchScene)
public:
    static void Describe(Engine::TypeBuilder<SwitchScene>& type);

    std::string sceneName;
    float delay = 0;

    void OnStart() override;
    void ChangeScene();
};
