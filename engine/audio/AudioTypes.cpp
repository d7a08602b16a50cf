/*
 * Registers the audio component type with the type registry, then lets AudioAssetKinds add the
 * asset kinds.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioAssetKinds.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioSource>();
    AudioAssetKinds::Register();
}

}  // namespace Engine
