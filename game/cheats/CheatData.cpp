/*
 * Describes the cheat record to the type registry, giving the names under which its two fields are
 * stored.
 */
#include "game/cheats/CheatData.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/ActionListCodec.h"

namespace Halvex::Spiralrun {

void CheatData::Describe(Engine::TypeBuilder<CheatData>& type) {
    type.Name("Halvex.Spiralrun.CheatData")
        .Field("cheat", &CheatData::cheat)
        .Field("targetMethod", &CheatData::targetMethod);
}

}  // namespace Halvex::Spiralrun
