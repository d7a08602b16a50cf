/*
 * Builds the tube wall and the craft hull vertex by vertex from their definitions. Each maker
 * checks its parameters first, then fills a new mesh, and MeshGenerator::Finish completes and
 * names it. The tube is a grid of rings whose vertices are shared between neighbouring triangles,
 * while the hull is added triangle by triangle, each with a direction that points outward.
 */
#include "game/content/GameMeshes.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/MeshGenerator.h"

namespace Halvex::Spiralrun {
namespace {

using Engine::Color;
using Engine::Mesh;
using Engine::MeshGenerator;
using Engine::Vector3;

// The conditions are written as what must hold, so a NaN size is refused too, because comparing it
// with 0 gives false.
void Require(bool condition, const std::string& what) {
    if (!condition) throw std::invalid_argument(what);
}

// Adds one face side of the wall. The inner and outer sides get separate vertices because their
// normals are opposite, and base shifts the indices past the vertices already in the mesh. With 48
// sides and 25 segments, one side has 49 x 26 = 1274 vertices and 48 x 25 x 6 = 7200 indices.
void AddShellSide(Mesh& m, const TubeShellDef& def, bool facingAxis) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const int columns = def.sides + 1;  // the seam column is doubled for the uv wrap
    for (int j = 0; j <= def.segments; ++j) {
        const float along = static_cast<float>(j) / static_cast<float>(def.segments);
        for (int i = 0; i < columns; ++i) {
            const float around = static_cast<float>(i) / static_cast<float>(def.sides);
            const float angle = around * glm::two_pi<float>();
            const Vector3 radial(std::cos(angle), std::sin(angle), 0.0f);
            m.vertices.push_back(radial * def.radius + Vector3(0, 0, along * def.length));
            m.normals.push_back(facingAxis ? -radial : radial);
            m.uv.push_back({around * def.uvTiling.x, along * def.uvTiling.y});
            m.colors.push_back(Color::White());
        }
    }
    for (int j = 0; j < def.segments; ++j) {
        for (int i = 0; i < def.sides; ++i) {
            // With 49 columns, the quad at j = 1, i = 2 has a = base + 51, b = base + 100, c =
            // base + 52 and d = base + 101.
            const auto a = base + static_cast<std::uint32_t>(j * columns + i);
            const auto b = a + static_cast<std::uint32_t>(columns);  // next ring along z
            const auto c = a + 1;                                    // next column around
            const auto d = b + 1;
            // The two index orders wind in opposite directions, so each side is a front face only
            // for the viewer it is meant for.
            if (facingAxis) {
                for (auto index : {a, b, c, c, b, d}) m.triangles.push_back(index);
            } else {
                for (auto index : {a, c, b, c, d, b}) m.triangles.push_back(index);
            }
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> GameMeshes::TubeShell(const TubeShellDef& def) {
    Require(def.radius > 0 && def.length > 0, "tube shell needs a positive radius and length");
    Require(def.sides >= 3 && def.segments >= 1, "tube shell needs at least 3 sides and 1 segment");
    Require(def.inner || def.outer, "tube shell needs inner or outer faces");
    auto mesh = std::make_shared<Mesh>();
    if (def.inner) AddShellSide(*mesh, def, true);
    if (def.outer) AddShellSide(*mesh, def, false);
    return MeshGenerator::Finish(mesh, "TubeShell");
}

std::shared_ptr<Mesh> GameMeshes::CraftHull(const CraftHullDef& def) {
    Require(def.length > 0 && def.width > 0 && def.height > 0,
            "craft hull needs a positive length, width and height");
    auto mesh = std::make_shared<Mesh>();
    // Length and width are halved because the hull is centred on z and x, but the height is used
    // whole. The defaults give a nose at z = 1, a tail at z = -1 and wing tips at x = -0.7 and
    // 0.7.
    const float l = def.length * 0.5f, w = def.width * 0.5f, h = def.height;
    // Fuselage: a stretched diamond from the nose back to a flat tail.
    const Vector3 nose(0, h * 0.15f, l), top(0, h, -l * 0.55f), belly(0, -h * 0.25f, -l * 0.4f);
    const Vector3 left(-w * 0.3f, h * 0.2f, -l * 0.2f), right(w * 0.3f, h * 0.2f, -l * 0.2f),
        tail(0, h * 0.3f, -l);
    const Vector3 hullCentre(0, h * 0.2f, -l * 0.3f);
    const auto face = [&](const Vector3& a, const Vector3& b, const Vector3& c, const Color& color) {
        // The direction runs from the hull's centre to the middle of the face. For nose, top and
        // left with the default sizes it is about (-0.07, 0.11, 0.38): left, up and forward.
        MeshGenerator::AddTriangle(*mesh, a, b, c, (a + b + c) / 3.0f - hullCentre, color);
    };
    // Four faces join the nose to the ring of top, left, belly and right, and four join the same
    // ring to the tail, which closes the body.
    face(nose, top, left, def.body);
    face(nose, right, top, def.body);
    face(nose, left, belly, def.body);
    face(nose, belly, right, def.body);
    face(tail, left, top, def.body);
    face(tail, top, right, def.body);
    face(tail, belly, left, def.trim);
    face(tail, right, belly, def.trim);
    // Wings: thin swept plates with trim on their leading edges.
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 root(side * w * 0.25f, h * 0.15f, l * 0.1f),
            rootBack(side * w * 0.25f, h * 0.15f, -l * 0.8f);
        const Vector3 tip(side * w, 0.0f, -l * 0.85f);
        // Moves the plate's faces up and down from its middle, making it 0.12 of the height thick.
        const Vector3 lift(0, h * 0.06f, 0);
        // Both wings list their corners in the same order although they mirror each other, so the
        // direction argument is what tells the outward side.
        MeshGenerator::AddTriangle(*mesh, root + lift, rootBack + lift, tip + lift, {0, 1, 0}, def.body);
        MeshGenerator::AddTriangle(*mesh, root - lift, rootBack - lift, tip - lift, {0, -1, 0}, def.trim);
        // These two triangles form the strip along the leading edge from root to tip.
        MeshGenerator::AddTriangle(*mesh, root + lift, tip + lift, root - lift, {side, 0, 1}, def.trim);
        MeshGenerator::AddTriangle(*mesh, tip + lift, tip - lift, root - lift, {side, 0, 1}, def.trim);
    }
    return MeshGenerator::Finish(mesh, "CraftHull");
}

}  // namespace Halvex::Spiralrun
