#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/ActionList.h"

namespace Halvex::Spiralrun {

// One cheat: the name its password digest has in the deployment settings, and what it does.
// The password itself is never part of the scene.
struct CheatData {
    std::string cheat;
    Engine::ActionList targetMethod;

    // Out of line: describing the action list needs its codec, which brings the JSON library.
    static void Describe(Engine::TypeBuilder<CheatData>& type);
};

}  // namespace Halvex::Spiralrun
