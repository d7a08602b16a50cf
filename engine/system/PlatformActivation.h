#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EnumNames.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/system/Application.h"

namespace Engine {

template <>
struct EnumNames<RuntimePlatform> {
    static constexpr std::array entries{
        EnumEntry<RuntimePlatform>{RuntimePlatform::Linux, "Linux"},
        EnumEntry<RuntimePlatform>{RuntimePlatform::Windows, "Windows"},
        EnumEntry<RuntimePlatform>{RuntimePlatform::macOS, "macOS"},
        EnumEntry<RuntimePlatform>{RuntimePlatform::Android, "Android"},
        EnumEntry<RuntimePlatform>{RuntimePlatform::iOS, "iOS"},
        EnumEntry<RuntimePlatform>{RuntimePlatform::WebGL, "WebGL"},
    };
};

// Switches on scene objects that belong to some platforms only (a phone's menu changes) in its
// creation hook. The scene keeps the targets inactive, so on any other platform none of their
// hooks ever runs.
class PlatformActivation : public Component {
    ENGINE_COMPONENT(PlatformActivation)
public:
    static void Describe(TypeBuilder<PlatformActivation>& type);

    std::vector<RuntimePlatform> platforms;
    std::vector<Ref<GameObject>> targets;

    // The running platform is one of `platforms`.
    [[nodiscard]] bool Applies() const;

    void OnCreate() override;
};

}  // namespace Engine
