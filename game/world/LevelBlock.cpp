/*
 * Fits a level block to the bending tube and the chosen theme, and measures the block's length.
 * Init keeps the texture table, subscribes to theme changes and applies the current theme at once;
 * later changes reach the same UpdateTexture through the event. The theme is read from
 * PlayerSettings and not from the event's argument, so it has to be stored before the event is
 * raised.
 */
#include "game/world/LevelBlock.h"

#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/settings/PlayerSettings.h"
#include "game/world/LevelManager.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(LevelBlock)

void LevelBlock::Describe(Engine::TypeBuilder<LevelBlock>& type) {
    type.Name("Halvex.Spiralrun.LevelBlock").Field("length", &LevelBlock::length);
}

void LevelBlock::Init(const std::vector<TunnelTextureData>& textures) {
    tunnelTexturesData = textures;
    // Init may run again with another table; the flag keeps the block subscribed just once and
    // tells the destructor whether there is anything to remove.
    if (!subscribed_) {
        PlayerSettings::OnThemeUpdated.Add(this, &LevelBlock::OnThemeUpdated);
        subscribed_ = true;
    }
    UpdateTexture();
}

void LevelBlock::OnThemeUpdated(int /*themeIndex*/) {
    if (!tunnelTexturesData.empty()) UpdateTexture();
}

void LevelBlock::UpdateTexture() {
    // Templates sit in a hidden pool, so the walk must reach inactive objects.
    const float widen = LevelManager::instance ? LevelManager::instance->BendAmplitude() : 0.0f;
    // Null when no entry names the theme; the loop then still widens the bounds but leaves the
    // materials alone.
    const auto texture = GetOverrideTexture();
    for (Engine::MeshFilter* filter : GetComponentsInChildren<Engine::MeshFilter>(true)) {
        Engine::Mesh* mesh = filter->mesh();
        if (mesh == nullptr) continue;
        // Colliding meshes are obstacles: neither widened nor re-textured.
        if (filter->GetComponent<Engine::Collider>() != nullptr) continue;
        Engine::Bounds bounds = mesh->bounds();
        bounds.Expand(Engine::Vector3(widen * 2.0f));
        mesh->bounds(bounds);
        auto* renderer = filter->GetComponent<Engine::MeshRenderer>();
        if (texture && renderer != nullptr) renderer->material()->mainTexture(texture);
    }
}

std::shared_ptr<Engine::Texture2D> LevelBlock::GetOverrideTexture() const {
    const int theme = PlayerSettings::Theme();
    for (const auto& entry : tunnelTexturesData) {
        if (entry.theme == theme) return entry.texture;
    }
    return nullptr;
}

void LevelBlock::CalcBounds() {
    // Starting from the opposite extremes lets the first mesh set both ends.
    float minZ = std::numeric_limits<float>::max();
    float maxZ = -std::numeric_limits<float>::max();
    for (Engine::MeshFilter* filter : GetComponentsInChildren<Engine::MeshFilter>(true)) {
        if (!filter->sharedMesh) continue;
        const Engine::Bounds& local = filter->sharedMesh->bounds();
        const Engine::Transform* t = filter->transform();
        // Both corners enter both comparisons, because a turned transform can put the local
        // minimum at the greater z. Meshes spanning -5 to 5 and 5 to 15 give a length of 15 - (-5)
        // = 20.
        const float z0 = t->TransformPoint(local.min()).z;
        const float z1 = t->TransformPoint(local.max()).z;
        minZ = std::min({minZ, z0, z1});
        maxZ = std::max({maxZ, z0, z1});
    }
    length = maxZ - minZ;
}

LevelBlock::~LevelBlock() {
    // Without this the event would go on calling a destroyed block.
    if (subscribed_) PlayerSettings::OnThemeUpdated.Remove(this, &LevelBlock::OnThemeUpdated);
}

}  // namespace Halvex::Spiralrun
