/*
 * Keeps the enabled canvases in one shared list, lays their subtrees out for the current screen
 * and lists what each one draws. OnEnable and OnDisable maintain that list; Roots() filters and
 * sorts it anew on each call, and LayoutAll() runs Layout() on the result. Layout() settles the
 * root rectangle from scaleFactor() before it walks down the tree. CollectElements() lays nothing
 * out, so a layout pass has to come first for the rectangles to match the screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// The pointers do not own the canvases, so OnDisable must take each one out again.
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Controllers run before ApplyLayout because they may set the rectangle it applies, and children
// come last so that their parent is settled. Inactive objects are laid out too, unlike in Collect.
void LayoutSubtree(Transform& node, const Canvas& canvas) {
    if (auto* rt = dynamic_cast<RectTransform*>(&node)) {
        for (LayoutController* controller : node.gameObject()->GetComponents<LayoutController>()) {
            if (controller->enabled()) controller->Arrange(*rt, canvas);
        }
        rt->ApplyLayout();
    }
    for (Transform* child : node.Children()) LayoutSubtree(*child, canvas);
}

// An inactive or destroyed object ends the walk for its whole branch. `group` is passed by value,
// so one child's groups never reach its siblings.
void Collect(const Transform& node, GroupState group, std::vector<Canvas::Element>& out) {
    const GameObject& object = *node.gameObject();
    if (!object.activeSelf() || object.IsDestroyed()) return;
    bool ignoresParents = false;
    const GroupState own = CanvasGroup::OnObject(object, ignoresParents);
    // With alpha 0.5 here and 0.5 above, the result is 0.25; when the parents are ignored it stays
    // 0.5.
    group = own.Within(ignoresParents ? GroupState{} : group);
    for (const auto& component : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic != nullptr && !graphic->IsDestroyed() && graphic->enabled())
            out.push_back({graphic, group});
    }
    for (const Transform* child : node.Children()) Collect(*child, group, out);
}
}  // namespace

ENGINE_DEFINE_COMPONENT(Canvas)

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Name("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("modal", &Canvas::modal);
}

Vector2 Canvas::ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

std::vector<Canvas*> Canvas::Roots() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : EnabledCanvases()) {
        if (!canvas->IsDestroyed() && canvas->isActiveAndEnabled() && !canvas->IsNested())
            roots.push_back(canvas);
    }
    // The stable sort keeps canvases of equal sortingOrder in the order they were enabled, so
    // enabling one again puts it above its equals.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void Canvas::LayoutAll() {
    for (Canvas* canvas : Roots()) canvas->Layout();
}

float Canvas::scaleFactor() const {
    const Vector2 screen = ScreenSize();
    // A zero size would break the divisions and logarithms below; 1 also keeps Layout's division
    // by the scale valid.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    if (scaleMode == CanvasScaleMode::FitOrientation) {
        // A 1080x1920 screen with a 1920x1080 reference counts as turned: the swapped reference
        // gives scale 1, where the unswapped one would give 0.5625.
        const bool turned = (screen.y > screen.x) != (referenceResolution.y > referenceResolution.x);
        const Vector2 reference =
            turned ? Vector2(referenceResolution.y, referenceResolution.x) : referenceResolution;
        return std::min(screen.x / reference.x, screen.y / reference.y);
    }
    // Blending in log space keeps a 2x-wide, 0.5x-tall screen at scale 1 for a match of 0.5.
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1920x1080 reference, a 3840x1080 screen gives logs 1 and 0: match 0 yields scale 2,
    // match 1 yields 1, and 0.5 yields about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

ScreenOrientation Canvas::Orientation() {
    const Vector2 screen = ScreenSize();
    return screen.y > screen.x ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

void Canvas::Layout() {
    RectTransform* root = RootRect();
    if (root == nullptr) return;
    const Vector2 screen = ScreenSize();
    const float scale = scaleFactor();
    root->anchorMin({0, 0});
    root->anchorMax({0, 0});
    root->pivot({0.5f, 0.5f});
    // By width, a 1600x1200 screen on a 1920x1080 reference has scale 0.833, so the root becomes
    // 1920x1440 units.
    root->sizeDelta(screen / scale);
    root->anchoredPosition(screen * 0.5f);
    // Scale and rotation belong to the layout: other values set on the root last only until the
    // next pass.
    if (root->localScale() != Vector3(scale, scale, 1)) root->localScale({scale, scale, 1});
    if (root->localRotation() != Quaternion(1, 0, 0, 0)) root->localRotation(Quaternion(1, 0, 0, 0));
    for (Transform* child : root->Children()) LayoutSubtree(*child, *this);
}

void Canvas::CollectElements(std::vector<Element>& out) const {
    if (RootRect() == nullptr) return;
    Collect(*transform(), GroupState{}, out);
}

// The flag is shared by all canvases, so the error is logged once per run although this is called
// on every layout.
RectTransform* Canvas::RootRect() const {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (rt == nullptr) {
        static bool reported = false;
        if (!reported)
            Log::Error("ui: canvas '" + gameObject()->Path() + "' needs a RectTransform; it is not drawn");
        reported = true;
    }
    return rt;
}

bool Canvas::IsNested() const {
    // The search starts at the parent so that the canvas cannot find itself.
    const Transform* parent = transform()->parent();
    return parent != nullptr && parent->gameObject()->GetComponentInParent<Canvas>() != nullptr;
}

void Canvas::OnEnable() {
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
}

}  // namespace Engine
