/*
 * Builds box, ring, wedge and quad meshes from parameter structs. Each builder checks its
 * parameters first, appends flat faces through AddQuad or AddTriangle, and ends with Finish, which
 * needs all the vertices in place to fit the bounds. Faces do not share vertices, so each keeps
 * its own normal and edges stay hard. The helpers choose the index order from the direction passed
 * in, so builders need not list corners in a particular winding.
 */
#include "engine/render/MeshGenerator.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/Mesh.h"

namespace Engine {
namespace {

// A flat quad p0 p1 p2 p3 (in order around its edge) with uv (0,0) (0,1) (1,1) (1,0).
void AddQuad(Mesh& m, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
             const Vector3& outward, const Color& color = Color::White()) {
    // Taken before the push, so the indices are relative to this quad's first vertex.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const Vector3 n = glm::normalize(outward);
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const Vector3 points[4] = {p0, p1, p2, p3};
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(points[i]);
        m.normals.push_back(n);
        m.uv.push_back(uvs[i]);
        m.colors.push_back(color);
    }
    // Compares the normal implied by the corner order with the wanted one. For a unit quad with
    // corners (-0.5,-0.5), (-0.5,0.5), (0.5,0.5), the cross product is (0,0,-1): facing -z the dot
    // product is 1 and the order stays, facing +z it is -1 and the flipped list is used.
    const bool flip = glm::dot(glm::cross(p1 - p0, p2 - p0), n) < 0.0f;
    const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    const std::uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
    for (std::uint32_t i : flip ? flipped : order) m.triangles.push_back(base + i);
}

// Throws std::invalid_argument; the builders call it before allocating a mesh.
void Require(bool condition, const std::string& what) {
    if (!condition) throw std::invalid_argument(what);
}

// Angles run counter-clockwise from +X: 0 degrees gives (radius, 0, z) and 90 gives (0, radius,
// z), up to rounding.
Vector3 OnCircle(float degrees, float radius, float z) {
    const float r = glm::radians(degrees);
    return {std::cos(r) * radius, std::sin(r) * radius, z};
}

}  // namespace

void MeshGenerator::AddTriangle(Mesh& m, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward,
                                const Color& color) {
    Vector3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, outward) < 0.0f) {
        // The corners are by-value copies, so the swap stays local. The uvs below follow the
        // swapped order, so (0,1) then lands on the caller's c.
        std::swap(b, c);
        n = -n;
    }
    const float length = glm::length(n);
    // A triangle with no area has no normal of its own and takes outward as given, without
    // normalising it.
    n = length > 0.0f ? n / length : outward;
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vector3& p : {a, b, c}) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(color);
    }
    m.uv.push_back({0, 0});
    m.uv.push_back({0, 1});
    m.uv.push_back({1, 1});
    for (std::uint32_t i = 0; i < 3; ++i) m.triangles.push_back(base + i);
}

// Returns the same mesh it was given. Vertices added afterwards would not be covered by the
// bounds.
std::shared_ptr<Mesh> MeshGenerator::Finish(std::shared_ptr<Mesh> mesh, const char* name) {
    mesh->name = name;
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> MeshGenerator::Box(const BoxDef& def) {
    Require(def.size.x > 0 && def.size.y > 0 && def.size.z > 0, "box needs a positive size");
    auto mesh = std::make_shared<Mesh>();
    const Vector3 h = def.size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n(0.0f);
            n[axis] = sign;
            Vector3 u(0.0f), v(0.0f);
            // u and v are the half extents along the other two axes, found by wrapping the index:
            // for axis 1 (y), u runs along z and v along x. With size (1,2,3) the +y face is
            // centred 1 above the box centre, with u = (0,0,1.5) and v = (0.5,0,0).
            u[(axis + 1) % 3] = h[(axis + 1) % 3];
            v[(axis + 2) % 3] = h[(axis + 2) % 3];
            const Vector3 c = def.center + n * h[axis];
            AddQuad(*mesh, c - u - v, c - u + v, c + u + v, c + u - v, n);
        }
    }
    return Finish(mesh, "Box");
}

std::shared_ptr<Mesh> MeshGenerator::RingGap(const RingGapDef& def) {
    Require(def.innerRadius > 0 && def.outerRadius > def.innerRadius,
            "ring needs 0 < innerRadius < outerRadius");
    Require(def.depth > 0 && def.sides >= 3, "ring needs a positive depth and at least 3 sides");
    Require(def.gapAngle >= 0 && def.gapAngle < 360, "ring gap must be in [0, 360) degrees");
    auto mesh = std::make_shared<Mesh>();
    // The solid part starts where the gap ends and runs counter-clockwise. A gap of 90 centred on
    // 90 gives start 135 and sweep 270, so the ring ends at 405, which is 45 degrees.
    const float start = def.gapCenter + def.gapAngle * 0.5f;
    const float sweep = 360.0f - def.gapAngle;
    // sides counts segments for a full circle, so only the share covered by the sweep is used: 48
    // sides over 270 degrees give 36 steps of 7.5 degrees. At least one step remains for a very
    // wide gap.
    const int steps =
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(def.sides) * sweep / 360.0f)));
    const float ri = def.innerRadius, ro = def.outerRadius, d = def.depth;
    for (int s = 0; s < steps; ++s) {
        const float a0 = start + sweep * static_cast<float>(s) / static_cast<float>(steps);
        const float a1 = start + sweep * static_cast<float>(s + 1) / static_cast<float>(steps);
        const float mid = (a0 + a1) * 0.5f;
        // The walls are flat per segment, so one direction taken at the segment's middle angle
        // serves both: outward for the outer wall, negated for the inner one.
        const Vector3 radial = OnCircle(mid, 1.0f, 0.0f);
        AddQuad(*mesh, OnCircle(a0, ri, 0), OnCircle(a0, ro, 0), OnCircle(a1, ro, 0), OnCircle(a1, ri, 0),
                {0, 0, -1});
        AddQuad(*mesh, OnCircle(a0, ri, d), OnCircle(a0, ro, d), OnCircle(a1, ro, d), OnCircle(a1, ri, d),
                {0, 0, 1});
        AddQuad(*mesh, OnCircle(a0, ri, 0), OnCircle(a0, ri, d), OnCircle(a1, ri, d), OnCircle(a1, ri, 0),
                -radial);
        AddQuad(*mesh, OnCircle(a0, ro, 0), OnCircle(a0, ro, d), OnCircle(a1, ro, d), OnCircle(a1, ro, 0),
                radial);
    }
    // With no gap the last segment meets the first, so there are no ends to cap.
    if (def.gapAngle > 0) {
        const float end = start + sweep;
        const Vector3 outStart = glm::cross(Vector3(0, 0, 1), OnCircle(start, 1.0f, 0.0f));
        AddQuad(*mesh, OnCircle(start, ri, 0), OnCircle(start, ri, d), OnCircle(start, ro, d),
                OnCircle(start, ro, 0), outStart);
        const Vector3 outEnd = glm::cross(OnCircle(end, 1.0f, 0.0f), Vector3(0, 0, 1));
        AddQuad(*mesh, OnCircle(end, ri, 0), OnCircle(end, ri, d), OnCircle(end, ro, d), OnCircle(end, ro, 0),
                outEnd);
    }
    return Finish(mesh, "RingGap");
}

std::shared_ptr<Mesh> MeshGenerator::Wedge(const WedgeDef& def) {
    Require(def.width > 0 && def.height > 0 && def.length > 0,
            "wedge needs a positive width, height and length");
    auto mesh = std::make_shared<Mesh>();
    const float w = def.width * 0.5f, h = def.height, l = def.length;
    const Vector3 fl(-w, 0, 0), fr(w, 0, 0), bl(-w, 0, l), br(w, 0, l), tl(-w, h, l), tr(w, h, l);
    AddQuad(*mesh, fl, bl, br, fr, {0, -1, 0});
    AddQuad(*mesh, bl, tl, tr, br, {0, 0, 1});
    // The slope runs along (0, h, l), and (0, l, -h) is perpendicular to it: for height 1.5 and
    // length 3, 3 * 1.5 - 1.5 * 3 = 0.
    AddQuad(*mesh, fl, tl, tr, fr, glm::normalize(Vector3(0, l, -h)));
    AddTriangle(*mesh, fl, bl, tl, {-1, 0, 0});
    AddTriangle(*mesh, fr, br, tr, {1, 0, 0});
    return Finish(mesh, "Wedge");
}

std::shared_ptr<Mesh> MeshGenerator::Quad(const QuadDef& def) {
    Require(def.size.x > 0 && def.size.y > 0, "quad needs a positive size");
    auto mesh = std::make_shared<Mesh>();
    const float x = def.size.x * 0.5f, y = def.size.y * 0.5f;
    AddQuad(*mesh, {-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}, {0, 0, -1});
    return Finish(mesh, "Quad");
}

}  // namespace Engine
