#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/reflect/TypeInfo.h"
#include "game/player/Interactable.h"

namespace Halvex::Spiralrun {

// A gate that holds the tube's generation until the craft passes it, then raises the speed and
// announces the pass with its message.
class SectionBreak : public Interactable {
    ENGINE_COMPONENT(SectionBreak)
public:
    static void Describe(Engine::TypeBuilder<SectionBreak>& type);

    float increaseFactor = 1;
    std::string message;
    // Raised when the craft passes a gate, with the gate's message (empty for none).
    static Engine::Event<const std::string&> OnSectionPassed;

    void OnCreate() override;
    void Apply() override;
};

}  // namespace Halvex::Spiralrun
