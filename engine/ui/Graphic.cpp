#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/ColorCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace Engine {

namespace {
Color Multiply(const Color& a, const Color& b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}
}  // namespace

ENGINE_DEFINE_COMPONENT(Graphic)

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Name("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void Graphic::Draw(UiMesh& mesh, float groupAlpha, float canvasScale) {
    if (rectTransform() == nullptr) return;
    Populate(mesh, Multiply(color, tint_, groupAlpha), canvasScale);
}

bool Graphic::Contains(const Vector2& screenPoint) const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return false;
    const Matrix4& m = rt->localToWorldMatrix();
    // The screen sees the element through an orthographic projection: x and y of the world.
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    // Measured against the 3D axes, so an axis turned away from the screen counts as collapsed.
    const float extent = glm::length(Vector3(m[0])) * glm::length(Vector3(m[1]));
    if (extent == 0 || std::abs(det) <= 1e-4f * extent) return false;
    const float px = screenPoint.x - m[3][0];
    const float py = screenPoint.y - m[3][1];
    const Vector2 local((d * px - b * py) / det, (a * py - c * px) / det);
    return rt->rect().Contains(local);
}

void Graphic::AddLocalQuad(UiMesh& mesh, const Rect& local, const Rect& uv, const Color& vertexColor,
                           const std::shared_ptr<Texture2D>& texture) const {
    // Blended over what is there, a quad of no alpha changes no pixel: a software rasteriser would
    // still fill it (invisible touch areas, faded-out covers).
    if (vertexColor.a <= 0.0f) return;
    const Matrix4& m = rectTransform()->localToWorldMatrix();
    auto corner = [&](float x, float y, float u, float v) {
        const Vector4 world = m * Vector4(x, y, 0, 1);
        return UiVertex{{world.x, world.y}, {u, v}, vertexColor};
    };
    const Vector2 lo = local.min(), hi = local.max();
    const Vector2 uvLo = uv.min(), uvHi = uv.max();
    mesh.AddQuad({corner(lo.x, lo.y, uvLo.x, uvLo.y), corner(lo.x, hi.y, uvLo.x, uvHi.y),
                  corner(hi.x, hi.y, uvHi.x, uvHi.y), corner(hi.x, lo.y, uvHi.x, uvLo.y)},
                 texture);
}

}  // namespace Engine
