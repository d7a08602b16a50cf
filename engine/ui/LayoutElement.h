#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

// What a child tells the layout of its parent: ignoreLayout keeps it where its own rectangle puts it.
class LayoutElement : public Component {
    ENGINE_COMPONENT(LayoutElement)
public:
    static void Describe(TypeBuilder<LayoutElement>& type);

    bool ignoreLayout = false;
};

}  // namespace Engine
