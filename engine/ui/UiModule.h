#pragma once

#include <memory>
#include <vector>

#include "engine/core/RuntimeModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiMesh.h"

namespace Engine {

class Material;
class Mesh;
class RenderDevice;
class Selectable;
class Shader;

// The interface's part of the frame: after the 3D cameras, lays out every canvas, builds one mesh
// of all visible elements and draws it over the scene through the current render device, one draw
// per run of quads that share a texture. Add it after the render module.
class UiModule final : public RuntimeModule {
public:
    UiModule();
    ~UiModule() override;
    UiModule(const UiModule&) = delete;
    UiModule& operator=(const UiModule&) = delete;

    void OnFrameBegin() override;
    void OnRender() override;

    // Lays out and tessellates the canvases into Mesh() without drawing, leaving out what a
    // full-screen opaque cover hides.
    void Build();
    // Whether this frame's interface hides the whole scene behind a plain opaque cover, so the 3D
    // cameras need not draw. Builds the frame's mesh (once) to know.
    [[nodiscard]] bool CoversScreen();
    // Draws the built mesh into `device` over whatever it holds.
    void Submit(RenderDevice& device);
    [[nodiscard]] const UiMesh& BuiltMesh() const { return mesh_; }

private:
    struct BatchDraw {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };
    [[nodiscard]] bool LoadShader();
    // The ring around the focused control, over the rest of its canvas.
    void DrawFocus(const Canvas& canvas);
    void FillBatch(BatchDraw& draw, const UiMesh::Batch& batch);

    UiMesh mesh_;
    std::vector<Canvas::Element> elements_;
    std::vector<Selectable*> selectables_;
    std::vector<BatchDraw> draws_;
    std::shared_ptr<Shader> shader_;
    bool shaderFailed_ = false;
    bool built_ = false;
    bool covered_ = false;
};

}  // namespace Engine
