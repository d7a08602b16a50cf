/*
 * Registers the theme number and its texture with the reflection system, as the element type of
 * LevelSection's tunnelTexturesData list.
 */
#include "game/world/TunnelTextureData.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/AssetCodec.h"

namespace Halvex::Spiralrun {

void TunnelTextureData::Describe(Engine::TypeBuilder<TunnelTextureData>& type) {
    type.Name("Halvex.Spiralrun.TunnelTextureData")
        .Field("theme", &TunnelTextureData::theme)
        .Field("texture", &TunnelTextureData::texture);
}

}  // namespace Halvex::Spiralrun
