/*
 * Registers the component and exposes its single flag, ignoreLayout, to reflection under that
 * name.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(LayoutElement)

void LayoutElement::Describe(TypeBuilder<LayoutElement>& type) {
    type.Name("LayoutElement").Field("ignoreLayout", &LayoutElement::ignoreLayout);
}

}  // namespace Engine
