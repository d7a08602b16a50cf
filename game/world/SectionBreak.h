#pragma once

#include <string>

#include "engine/scene/TypeInfo.h"
#include "game/world/Interactable.h"

namespace Halvex::Spiralrun {

// A gate that holds the tube's generation until the craft passes it, then raises the speed and
// shows its message.
class SectionBreak : public Interactable {
    ENGINE_COMPONENT(SectionBreak)
public:
    static void Describe(Engine::TypeBuilder<SectionBreak>& type);

    float increaseFactor = 1;
    std::string message;

    void OnCreate() override;
    void Apply() override;
};

}  // namespace Halvex::Spiralrun
