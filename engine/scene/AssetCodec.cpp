/*
 * Loads an asset for a field being read, reporting a SceneLoadError as a failure of that load
 * context.
 */
#include "engine/scene/AssetCodec.h"

#include "engine/scene/AssetDatabase.h"

namespace Engine::codec_detail {

std::shared_ptr<Asset> LoadAsset(const std::string& path, LoadContext& context) {
    try {
        return AssetDatabase::LoadAny(path);
    } catch (const SceneLoadError& error) {
        context.Fail(error.what());
    }
}

}  // namespace Engine::codec_detail
