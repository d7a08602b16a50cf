#pragma once

#include <memory>

#include "engine/reflect/TypeInfo.h"
#include "engine/render/Texture2D.h"

namespace Halvex::Spiralrun {

// The tube texture of one visual theme.
class TunnelTextureData {
public:
    static void Describe(Engine::TypeBuilder<TunnelTextureData>& type);

    int theme = 0;
    std::shared_ptr<Engine::Texture2D> texture;
};

}  // namespace Halvex::Spiralrun
