/*
 * Registers the two component types, PulseTweener and SharePopup, with the engine's type registry.
 */
#include "sdk/SdkTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/share/SharePopup.h"
#include "sdk/tweens/PulseTweener.h"

namespace Platform {

void RegisterTypes() {
    Engine::TypeRegistry::Register<PulseTweener, SharePopup>();
}

}  // namespace Platform
