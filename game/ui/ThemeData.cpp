/*
 * Registers the number and picture of a theme entry by name with the type builder.
 */
#include "game/ui/ThemeData.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/scene/AssetCodec.h"

void ThemeData::Describe(Engine::TypeBuilder<ThemeData>& type) {
    type.Name("ThemeData").Field("themeNumber", &ThemeData::themeNumber).Field("sprite", &ThemeData::sprite);
}
