/*
 * Builds the interface of all root canvases into one mesh per frame and hands its batches to the
 * render device. Build lays out, tints, collects and draws, then drops whatever a full-screen
 * cover hides. CoversScreen and OnRender can both trigger it, and built_ keeps them from doing the
 * work twice. Submit turns each batch into a mesh and material kept in draws_ for reuse.
 */
#include "engine/ui/UiModule.h"

#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Engine {

namespace {
constexpr const char* shaderPath = "shaders/Ui.json";
}  // namespace

UiModule::UiModule() = default;
UiModule::~UiModule() = default;

void UiModule::OnFrameBegin() {
    // Discards a mesh built for an earlier frame that was never rendered.
    built_ = false;
}

void UiModule::OnRender() {
    if (!built_) Build();
    // Cleared once used, so a further render builds anew.
    built_ = false;
    if (RenderDevice* device = RenderDevice::Current()) Submit(*device);
}

bool UiModule::CoversScreen() {
    if (!built_) Build();
    return covered_;
}

void UiModule::Build() {
    // Layout comes first, so that the elements are drawn with this frame's rectangles.
    Canvas::LayoutAll();
    mesh_.Clear();
    for (Canvas* canvas : Canvas::Roots()) {
        selectables_ = canvas->GetComponentsInChildren<Selectable>();
        // Tints must be written before the graphics below draw with them.
        Selectable::ApplyTints(selectables_);
        elements_.clear();
        canvas->CollectElements(elements_);
        const float scale = canvas->scaleFactor();
        for (const Canvas::Element& element : elements_) {
            if (element.group.alpha > 0) element.graphic->Draw(mesh_, element.group.alpha, scale);
        }
        // Drawn after this canvas's elements, so the ring lies over them but under later canvases.
        DrawFocus(*canvas);
    }
    const GlyphAtlas& atlas = GlyphAtlas::Shared();
    // Needs the finished mesh: a quad added later could itself be the cover, or lie over one.
    covered_ = mesh_.DropCovered(Canvas::ScreenSize(), {atlas.texture(), atlas.SolidUv()});
    built_ = true;
}

void UiModule::DrawFocus(const Canvas& canvas) {
    const EventSystem* events = EventSystem::current();
    const Selectable* focused =
        events != nullptr && events->FocusShown() ? events->SelectedSelectable() : nullptr;
    // Called for each root canvas; only the one holding the focused control draws the ring.
    if (focused == nullptr || !focused->transform()->IsChildOf(canvas.transform())) return;
    const auto* rect = dynamic_cast<const RectTransform*>(focused->transform());
    const float alpha = CanvasGroup::StateAt(*focused->gameObject()).alpha;
    if (rect == nullptr || alpha <= 0) return;
    // Around the control's screen bounds, so a control turned with its panel still gets a square ring.
    Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vector3& corner : rect->GetWorldCorners()) {
        lo = glm::min(lo, Vector2(corner));
        hi = glm::max(hi, Vector2(corner));
    }
    const float width = events->focusWidth * canvas.scaleFactor();
    Color color = events->focusColor;
    // The ring fades along with the groups around its control.
    color.a *= alpha;
    const auto band = [&](Vector2 from, Vector2 to) {
        mesh_.AddQuad({UiVertex{{from.x, from.y}, {}, color}, UiVertex{{from.x, to.y}, {}, color},
                       UiVertex{{to.x, to.y}, {}, color}, UiVertex{{to.x, from.y}, {}, color}},
                      nullptr);
    };
    // Four bands outside the bounds that do not overlap, so a translucent colour is not doubled at
    // the corners. Bounds (10, 10) to (50, 30) with width 2 give a bottom band from (8, 8) to (52,
    // 10) and a left one from (8, 10) to (10, 30).
    const Vector2 outLo = lo - Vector2(width), outHi = hi + Vector2(width);
    band(outLo, {outHi.x, lo.y});
    band({outLo.x, hi.y}, outHi);
    band({outLo.x, lo.y}, {lo.x, hi.y});
    band({hi.x, lo.y}, {outHi.x, hi.y});
}

bool UiModule::LoadShader() {
    if (shader_) return true;
    // A failed load is remembered, so it is logged once and not tried again every frame.
    if (shaderFailed_) return false;
    try {
        shader_ = AssetDatabase::Load<Shader>(shaderPath);
    } catch (const SceneLoadError& error) {
        shaderFailed_ = true;
        Log::Error(std::string("ui: the interface is not drawn: ") + error.what());
        return false;
    }
    return true;
}

void UiModule::Submit(RenderDevice& device) {
    if (const std::optional<Color> cover = mesh_.CoverAlone()) {
        // The frame is the cover's colour: cleared to it, with no shader to build on the first frame.
        CameraView view;
        view.background = *cover;
        device.BeginCamera(view);
        return;
    }
    if (mesh_.Batches().empty() || !LoadShader()) return;
    CameraView view;
    // One unit is one pixel with the origin at the lower left, matching the mesh's screen
    // positions.
    view.projection = glm::ortho(0.0f, static_cast<float>(Screen::width()), 0.0f,
                                 static_cast<float>(Screen::height()), -1.0f, 1.0f);
    // Keeps the colours already drawn, so the scene stays visible behind the interface.
    view.clearColor = false;
    view.clearDepth = true;
    device.BeginCamera(view);
    const auto& batches = mesh_.Batches();
    // Only grows, so meshes and materials survive frames with fewer batches.
    if (draws_.size() < batches.size()) draws_.resize(batches.size());
    for (std::size_t i = 0; i < batches.size(); ++i) {
        FillBatch(draws_[i], batches[i]);
        DrawCommand command;
        command.mesh = draws_[i].mesh.get();
        command.material = draws_[i].material.get();
        command.queue = RenderQueue::Transparent;
        device.Draw(command);
    }
}

// Each batch is a run of whole quads, so its vertices are one contiguous range.
void UiModule::FillBatch(BatchDraw& draw, const UiMesh::Batch& batch) {
    if (!draw.mesh) draw.mesh = std::make_shared<Mesh>();
    // Needs shader_, so LoadShader must have succeeded before any batch is filled.
    if (!draw.material) draw.material = std::make_shared<Material>(shader_);
    Mesh& mesh = *draw.mesh;
    // A quad has six indices and four vertices: firstIndex 12 and indexCount 18 give firstVertex 8
    // and vertexCount 12.
    const std::uint32_t firstVertex = batch.firstIndex / 6 * 4;
    const std::uint32_t vertexCount = batch.indexCount / 6 * 4;
    mesh.vertices.resize(vertexCount);
    mesh.uv.resize(vertexCount);
    mesh.colors.resize(vertexCount);
    mesh.normals.clear();
    const auto& vertices = mesh_.Vertices();
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        const UiVertex& v = vertices[firstVertex + i];
        mesh.vertices[i] = Vector3(v.position, 0);
        mesh.uv[i] = v.uv;
        mesh.colors[i] = v.color;
    }
    mesh.triangles.resize(batch.indexCount);
    // Indices count from the start of the shared mesh, so they are rebased to this batch: with
    // firstVertex 8, index 9 becomes 1.
    const auto& indices = mesh_.Indices();
    for (std::uint32_t i = 0; i < batch.indexCount; ++i)
        mesh.triangles[i] = indices[batch.firstIndex + i] - firstVertex;
    mesh.MarkChanged();
    // A reused material may hold another batch's texture; it is written only when it differs.
    if (draw.material->mainTexture() != batch.texture) draw.material->mainTexture(batch.texture);
}

}  // namespace Engine
