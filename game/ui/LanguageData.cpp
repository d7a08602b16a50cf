/*
 * Registers a language entry's picture and code for reflection under the names "sprite" and "key".
 */
#include "game/ui/LanguageData.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/scene/AssetCodec.h"

void LanguageData::Describe(Engine::TypeBuilder<LanguageData>& type) {
    type.Name("LanguageData").Field("sprite", &LanguageData::sprite).Field("key", &LanguageData::key);
}
