#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {
class Texture2D;
}

// The share wrapper of the phone builds. The score message with its picture is shared by the
// game controller's share button, so a message handed here is not shared on this platform.
class ShareController : public Engine::Component {
    ENGINE_COMPONENT(ShareController)
public:
    static void Describe(Engine::TypeBuilder<ShareController>& type);

    static Engine::Ref<ShareController> sharedInstance;

    [[nodiscard]] static ShareController* SharedController() { return sharedInstance.Get(); }
    void ShareMessage(const std::string& message, const std::shared_ptr<Engine::Texture2D>& texture);

    void OnCreate() override;
};
