#include "engine/system/PlatformActivation.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine {

void PlatformActivation::Describe(TypeBuilder<PlatformActivation>& type) {
    type.Name("PlatformActivation")
        .Field("platforms", &PlatformActivation::platforms)
        .Field("targets", &PlatformActivation::targets);
}

bool PlatformActivation::Applies() const {
    return std::find(platforms.begin(), platforms.end(), Application::platform()) != platforms.end();
}

void PlatformActivation::OnCreate() {
    if (!Applies()) return;
    for (const Ref<GameObject>& target : targets) target->SetActive(true);
}

}  // namespace Engine
