#include "sdk/SdkTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "sdk/tweens/PulseTweener.h"

namespace Platform {

void RegisterTypes() {
    Engine::TypeRegistry::Register<PulseTweener>();
}

}  // namespace Platform
