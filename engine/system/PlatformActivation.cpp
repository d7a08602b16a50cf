/*
 * When created, activates the listed targets if the running platform is among the listed
 * platforms. Otherwise it does nothing; it never deactivates a target.
 */
#include "engine/system/PlatformActivation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RefCodec.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(PlatformActivation)

void PlatformActivation::Describe(TypeBuilder<PlatformActivation>& type) {
    type.Name("PlatformActivation")
        .Field("platforms", &PlatformActivation::platforms)
        .Field("targets", &PlatformActivation::targets);
}

// An empty list matches no platform, so the targets then stay as they are.
bool PlatformActivation::Applies() const {
    return std::find(platforms.begin(), platforms.end(), Application::platform()) != platforms.end();
}

void PlatformActivation::OnCreate() {
    if (!Applies()) return;
    for (const Ref<GameObject>& target : targets) target->SetActive(true);
}

}  // namespace Engine
