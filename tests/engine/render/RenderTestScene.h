/*
 * Puts the static render and asset state into a known condition for a render test and builds
 * objects with the components that drawing needs. The constructor points the asset database at the
 * source tree's assets and resets settings and shader globals, so values set by an earlier test do
 * not carry over. AddCamera and AddRenderer then create objects through the base harness and
 * return the component that a test goes on to adjust.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/AssetDatabase.h"
#include "tests/support/SceneHarness.h"

namespace Testing {

// A harness with the render kinds registered, the real assets folder, a clean render state and
// helpers to place a camera and meshes.
class RenderTestScene : public SceneHarness {
public:
    RenderTestScene() {
        Engine::AssetDatabase::SetRoot(std::string(SPIRALRUN_SOURCE_DIR) + "/assets");
        Engine::AssetDatabase::Clear();
        Engine::RenderSettings::Reset();
        Engine::Shader::ClearGlobals();
    }
    // Runs before the base harness is destroyed, so scene objects are still alive when the asset
    // database is cleared.
    ~RenderTestScene() { Engine::AssetDatabase::Clear(); }

    Engine::Camera* AddCamera(const Engine::Vector3& position = {0, 0, 0},
                              const Engine::Color& background = Engine::Color::Black()) {
        Engine::GameObject* go = Create("Camera");
        go->transform()->position(position);
        auto* camera = go->AddComponent<Engine::Camera>();
        camera->backgroundColor = background;
        camera->farClipPlane = 2000.0f;
        return camera;
    }

    // Makes a new material on each call, so colouring one leaves other materials on the same
    // shader alone.
    static std::shared_ptr<Engine::Material> MaterialWith(const std::string& shaderPath,
                                                          const Engine::Color& color) {
        auto material =
            std::make_shared<Engine::Material>(Engine::AssetDatabase::Load<Engine::Shader>(shaderPath));
        material->color(color);
        return material;
    }

    Engine::MeshRenderer* AddRenderer(const std::string& name, std::shared_ptr<Engine::Mesh> mesh,
                                      std::shared_ptr<Engine::Material> material,
                                      const Engine::Vector3& position) {
        Engine::GameObject* go = Create(name);
        go->transform()->position(position);
        // The mesh goes on the filter and the material on the renderer, so both components must
        // sit on the same object.
        go->AddComponent<Engine::MeshFilter>()->sharedMesh = std::move(mesh);
        auto* renderer = go->AddComponent<Engine::MeshRenderer>();
        renderer->sharedMaterial = std::move(material);
        return renderer;
    }
};

}  // namespace Testing
