/*
 * Draws each camera in turn into one device frame: it gathers visible meshes and particle systems
 * as items, sorts them and submits them. The items_ list is refilled for each camera and holds raw
 * pointers to meshes and materials, so it is meaningful only until that camera's draws are done.
 * RenderAll begins the frame but leaves ending it to the caller, so more can be drawn on top.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"

namespace Engine {
namespace {

struct ViewFacts {
    Vector3 position;
    Vector3 forward;
    Frustum frustum;
};

// Distance along the view direction, not in a straight line: from the origin looking along (0, 0,
// 1), the point (3, 0, 4) has depth 4, not 5.
float DepthOf(const ViewFacts& view, const Vector3& point) {
    return glm::dot(point - view.position, view.forward);
}

ViewFacts FactsOf(const Camera& camera) {
    return {camera.transform()->position(), camera.transform()->forward(),
            Frustum(camera.projectionMatrix() * camera.worldToCameraMatrix())};
}

}  // namespace

void SceneRenderer::RenderAll(RenderDevice& device, int width, int height) {
    device.BeginFrame(width, height);
    for (Camera* camera : Camera::allCameras()) Render(*camera, device);
}

void SceneRenderer::Render(const Camera& camera, RenderDevice& device) {
    CameraView view;
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.position = camera.transform()->position();
    view.clearColor = camera.clearFlags == CameraClearFlags::SolidColor;
    // SolidColor clears colour and depth, Nothing clears neither, and other flags clear depth
    // alone, which keeps the picture drawn so far.
    view.clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
    view.background = camera.backgroundColor;
    device.BeginCamera(view);

    items_.clear();
    CollectRenderers(camera, device);
    CollectParticles(camera, device);
    Sort();
    for (const Item& item : items_) device.Draw(item.command);
}

void SceneRenderer::CollectRenderers(const Camera& camera, RenderDevice& device) {
    const ViewFacts view = FactsOf(camera);
    for (MeshRenderer* renderer : MeshRenderer::Active()) {
        if (!renderer->enabled()) continue;
        const Mesh* mesh = renderer->DrawnMesh();
        const Material* material = renderer->sharedMaterial.get();
        if (!mesh || !material) continue;
        const Matrix4& objectToWorld = renderer->transform()->localToWorldMatrix();
        // Culling and sorting both use this world box, so depth is that of its centre, not of the
        // nearest surface.
        const Bounds world = mesh->bounds().Transformed(objectToWorld);
        if (!view.frustum.Intersects(world)) {
            device.CountCulled();
            continue;
        }
        items_.push_back({{mesh, material, objectToWorld, material->queue()}, DepthOf(view, world.center)});
    }
}

void SceneRenderer::CollectParticles(const Camera& camera, RenderDevice& device) {
    const ViewFacts view = FactsOf(camera);
    const Vector3 right = camera.transform()->right();
    const Vector3 up = camera.transform()->up();
    for (ParticleSystem* system : ParticleSystem::Active()) {
        if (!system->enabled() || system->particleCount() == 0 || !system->material) continue;
        const Bounds world = system->WorldBounds();
        if (!view.frustum.Intersects(world)) {
            device.CountCulled();
            continue;
        }
        // Built only after culling, as the quads must face this camera. The item points at the
        // returned mesh, which a call for another camera may rebuild, so Render draws before
        // moving on.
        const Mesh& mesh = system->BuildMesh(right, up);
        const Material* material = system->material.get();
        // The vertices are already in world space, hence the identity matrix.
        items_.push_back({{&mesh, material, Matrix4(1.0f), material->queue()}, DepthOf(view, world.center)});
    }
}

void SceneRenderer::Sort() {
    // A stable sort keeps items that compare equal in the order they were collected, so equal
    // depths do not swap between frames.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // Queue outranks depth: an additive item is drawn after a transparent one even when it is
        // farther away.
        if (a.command.queue != b.command.queue) return a.command.queue < b.command.queue;
        if (a.command.queue != RenderQueue::Opaque) return a.depth > b.depth;
        // By program, then front to back: per-renderer material instances make material order meaningless,
        // and early depth rejection is what saves fill on software rasterisers.
        const auto* shaderA = a.command.material->shader().get();
        const auto* shaderB = b.command.material->shader().get();
        // The address order means nothing in itself; it only brings draws with the same shader
        // together.
        if (shaderA != shaderB) return shaderA < shaderB;
        return a.depth < b.depth;
    });
}

}  // namespace Engine
