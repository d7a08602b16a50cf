#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"

namespace Engine {

class Material;
class Mesh;
class Window;

// Draws through OpenGL ES 3.0 into the window's context. GPU copies of meshes, textures and
// programs hang off their assets and are refreshed when the asset's version moves.
class GlesDevice final : public RenderDevice {
public:
    explicit GlesDevice(Window& window);
    ~GlesDevice() override;
    GlesDevice(const GlesDevice&) = delete;
    GlesDevice& operator=(const GlesDevice&) = delete;

    [[nodiscard]] std::string_view Name() const override { return "gles3"; }
    // The most pixels per point the 3D view is drawn at: a phone's 3x screen draws its tube at 2x and
    // scales it up, a third of the pixels to fill, while the interface keeps every pixel sharp.
    static constexpr float scenePixelRatioCap = 2.0f;

    void BeginFrame(int width, int height) override;
    void BeginCamera(const CameraView& camera) override;
    void Draw(const DrawCommand& command) override;
    void EndScene() override;
    void EndFrame() override;
    [[nodiscard]] std::shared_ptr<Texture2D> ReadPixels() override;
    void PrepareShader(Shader& shader) override;
    void Finish() override;

    // "OpenGL ES 3.2 Mesa 22.3.6" and the like, for the start-up log line.
    [[nodiscard]] std::string VersionString() const;

private:
    struct State;
    void ApplyPassState(const Shader& shader, RenderQueue queue);
    void SetUniforms(const DrawCommand& command, const Shader& shader);
    void BindMesh(const Mesh& mesh);
    unsigned TextureFor(const Texture2D* texture);
    void BindTexture(int unit, unsigned texture);
    // Binds the smaller target the 3D view draws into, made or resized for `width` x `height`.
    void BindSceneTarget(int width, int height);

    Window& window_;
    std::unique_ptr<State> state_;
};

}  // namespace Engine
