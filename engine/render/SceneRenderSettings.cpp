/*
 * Copies the component's fog fields into the global RenderSettings when it is enabled. Later edits
 * to the fields need another Apply, disabling restores nothing, and with several such components
 * the last one applied wins.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/core/ColorCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderSettings.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(SceneRenderSettings)

void SceneRenderSettings::Describe(TypeBuilder<SceneRenderSettings>& type) {
    type.Name("SceneRenderSettings")
        .Order(-1000)
        .Field("fog", &SceneRenderSettings::fog)
        .Field("fogColor", &SceneRenderSettings::fogColor)
        .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
        .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance);
}

void SceneRenderSettings::Apply() const {
    RenderSettings::fog(fog);
    // The mode is not a field of the component; Linear is the one value FogMode has.
    RenderSettings::fogMode(FogMode::Linear);
    RenderSettings::fogColor(fogColor);
    RenderSettings::fogStartDistance(fogStartDistance);
    RenderSettings::fogEndDistance(fogEndDistance);
}

void SceneRenderSettings::OnEnable() {
    Apply();
}

}  // namespace Engine
