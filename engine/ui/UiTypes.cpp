/*
 * Puts the interface library's component classes into the type registry and ties the "font" asset
 * kind to its loader. RegisterUiTypes is the single entry point, so a new interface component
 * needs both its include and a place in the list here.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PortraitRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine {

void RegisterUiTypes() {
    TypeRegistry::Register<RectTransform, Canvas, CanvasGroup, EventSystem, Image, Text, Selectable, Button,
                           Toggle, InputField, LayoutElement, PortraitRect, GridLayout, SafeArea,
                           ScaleToFit>();
    // Fonts are assets rather than components, so they are registered by kind name with a loading
    // function.
    AssetDatabase::RegisterKind("font", Font::LoadAsset);
}

}  // namespace Engine
