#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {
class Text;
}

namespace Platform {

// The local ad network's mediation debugger: its state as text, refreshed every frame, and a
// close button.
class MediationDebuggerOverlay : public Engine::Component {
    ENGINE_COMPONENT(MediationDebuggerOverlay)
public:
    static void Describe(Engine::TypeBuilder<MediationDebuggerOverlay>& type);

    static MediationDebuggerOverlay* Open(std::function<std::string()> report);

    void Close();
    [[nodiscard]] std::string Shown() const;

    void OnUpdate() override;

private:
    std::function<std::string()> report_;
    Engine::Ref<Engine::Text> body_;
};

}  // namespace Platform
