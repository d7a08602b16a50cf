#pragma once

#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/ActionList.h"

namespace Halvex::Spiralrun {

// One cheat: the name its password digest has in the deployment settings, and what it does.
// The password itself is never part of the scene.
struct CheatData {
    std::string cheat;
    Engine::ActionList targetMethod;

    static void Describe(Engine::TypeBuilder<CheatData>& type) {
        type.Name("Halvex.Spiralrun.CheatData")
            .Field("cheat", &CheatData::cheat)
            .Field("targetMethod", &CheatData::targetMethod);
    }
};

}  // namespace Halvex::Spiralrun
