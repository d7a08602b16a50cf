/*
 * Hands the component types to TypeRegistry in one call, then has RenderAssets register its makers
 * and PNG loader; a new render component belongs in the list here.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SceneRenderSettings.h"

namespace Engine {

void RegisterRenderTypes() {
    TypeRegistry::Register<Camera, MeshFilter, MeshRenderer, ParticleSystem, SceneRenderSettings>();
    RenderAssets::RegisterKinds();
}

}  // namespace Engine
