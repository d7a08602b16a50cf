#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

// A scene's fog, applied to RenderSettings when the scene starts, so scene files carry their look.
class SceneRenderSettings final : public Component {
    ENGINE_COMPONENT(SceneRenderSettings)
public:
    static void Describe(TypeBuilder<SceneRenderSettings>& type);

    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;

    void Apply() const;
    void OnEnable() override;
};

}  // namespace Engine
