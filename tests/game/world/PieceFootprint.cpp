/*
 * Turns a piece's colliders into sets of blocked roll angles, one set per row of z, and works out
 * which angles a craft can still reach at the far end. Rasterise places each collider in the
 * piece's frame, once per phase if it rotates, wraps it in a Shape and lets Mark test grid points
 * against its distance. Obstacles are then swept along z for the probe's reach, while gates are
 * kept apart as plain cover. Pass walks the swept rows with a set of reachable angles, widening it
 * by one column per row and removing what is blocked.
 */
#include "tests/game/world/PieceFootprint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "game/player/Rotator.h"
#include "game/world/LevelBlock.h"

namespace Testing {
namespace {

using Engine::Matrix4;
using Engine::Vector3;

constexpr int rotatorPhases = 120;  // 3 degrees apart: a 3.5-unit arm's tip moves 0.18 between samples

struct Triangle {
    Vector3 a, b, c;
};

// One collider's shape in the piece's frame, able to say how far a point is from it.
class Shape {
public:
    virtual ~Shape() = default;
    [[nodiscard]] virtual float Distance(const Vector3& p) const = 0;  // 0 inside
    // The bounds start inverted, so the first enclosed point sets both. Mark skips whatever lies
    // outside them, so a subclass must enclose its whole shape.
    Vector3 lo{std::numeric_limits<float>::max()};
    Vector3 hi{std::numeric_limits<float>::lowest()};

protected:
    void Enclose(const Vector3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

class BoxShape final : public Shape {
public:
    BoxShape(const Engine::BoxCollider& box, const Matrix4& m) : centre_(m * Engine::Vector4(box.center, 1)) {
        for (int k = 0; k < 3; ++k) {
            // Column k of the matrix carries both direction and scale: a column of length 3 with
            // size 2 gives a half extent of 3. Distance takes the three axes as perpendicular.
            const Vector3 axis = Vector3(m[k]) * box.size[k] * 0.5f;
            half_[k] = glm::length(axis);
            // A side of zero length has no direction to normalise, and dividing by it would spread
            // NaN into every distance.
            axes_[k] = half_[k] > 0 ? axis / half_[k] : Vector3(0);
        }
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 p = centre_;
            // Bit k of `corner` picks the side on axis k: corner 5 (binary 101) lies on the plus
            // side of axes 0 and 2 and the minus side of axis 1.
            for (int k = 0; k < 3; ++k) p += axes_[k] * half_[k] * ((corner >> k) & 1 ? 1.0f : -1.0f);
            Enclose(p);
        }
    }
    [[nodiscard]] float Distance(const Vector3& p) const override {
        // Holds how far the point lies past the faces on each axis, zero within them. Past two
        // faces by 3 and 4 the distance is 5; inside, all three are zero.
        Vector3 outside(0);
        for (int k = 0; k < 3; ++k)
            outside[k] = std::max(std::abs(glm::dot(p - centre_, axes_[k])) - half_[k], 0.0f);
        return glm::length(outside);
    }

private:
    Vector3 centre_;
    std::array<Vector3, 3> axes_{};
    Vector3 half_{0};
};

class SphereShape final : public Shape {
public:
    SphereShape(const Engine::SphereCollider& sphere, const Matrix4& m)
        : centre_(m * Engine::Vector4(sphere.center, 1)) {
        // The largest axis scale wins, so a sphere stays a sphere under uneven scale: radius 0.5
        // under (1, 2, 1) becomes 1.
        const float scale =
            std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
        radius_ = sphere.radius * scale;
        Enclose(centre_ - Vector3(radius_));
        Enclose(centre_ + Vector3(radius_));
    }
    [[nodiscard]] float Distance(const Vector3& p) const override {
        return std::max(glm::length(p - centre_) - radius_, 0.0f);
    }

private:
    Vector3 centre_;
    float radius_ = 0;
};

// Closest point on a triangle (Ericson, Real-Time Collision Detection 5.1.5).
Vector3 ClosestPoint(const Vector3& p, const Triangle& t) {
    // The tests settle corners and edges before the face, and each relies on the earlier ones
    // having failed. The dot products place p along the edges seen from each corner.
    const Vector3 ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return t.a;
    const Vector3 bp = p - t.b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return t.b;
    const float vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the fraction of the way from a
    // to b.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return t.a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - t.c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return t.c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return t.a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return t.b + (t.c - t.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only the face is left. va, vb and vc are in proportion to the weights of a, b and c, so
    // dividing by their sum makes the weights add up to 1.
    const float denom = 1.0f / (va + vb + vc);
    return t.a + ab * (vb * denom) + ac * (vc * denom);
}

bool RayCrosses(const Vector3& origin, const Vector3& direction, const Triangle& t) {
    const Vector3 e1 = t.b - t.a, e2 = t.c - t.a;
    const Vector3 h = glm::cross(direction, e2);
    const float det = glm::dot(e1, h);
    // The ray runs parallel to the triangle, or nearly so; dividing by det would give meaningless
    // coordinates.
    if (std::abs(det) < 1e-9f) return false;
    const Vector3 s = origin - t.a;
    const float u = glm::dot(s, h) / det;
    if (u < 0 || u > 1) return false;
    const Vector3 q = glm::cross(s, e1);
    const float v = glm::dot(direction, q) / det;
    if (v < 0 || u + v > 1) return false;
    // Only hits ahead of the origin count. Counting those behind as well would spoil the parity
    // that MeshShape takes for inside or outside.
    return glm::dot(e2, q) / det > 0;
}

// A closed triangle mesh: inside by ray parity, otherwise the distance to the nearest triangle.
class MeshShape final : public Shape {
public:
    MeshShape(const Engine::Mesh& mesh, const Matrix4& m) {
        std::vector<Vector3> points;
        points.reserve(mesh.vertices.size());
        for (const Vector3& v : mesh.vertices) {
            // Vertices are transformed once and then shared by index, so neighbouring triangles
            // meet in identical points.
            points.emplace_back(m * Engine::Vector4(v, 1));
            Enclose(points.back());
        }
        for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            triangles_.push_back(
                {points[mesh.triangles[i]], points[mesh.triangles[i + 1]], points[mesh.triangles[i + 2]]});
        }
    }
    [[nodiscard]] float Distance(const Vector3& p) const override {
        // Skewed off the axes so the ray never runs along a shared edge of two triangles.
        const Vector3 direction = glm::normalize(Vector3(0.0131f, 0.0173f, 1.0f));
        int crossings = 0;
        float nearest = std::numeric_limits<float>::max();
        for (const Triangle& t : triangles_) {
            if (RayCrosses(p, direction, t)) ++crossings;
            nearest = std::min(nearest, glm::length(p - ClosestPoint(p, t)));
        }
        // An odd count means the ray started inside. Two crossings mean that it entered a solid
        // and left it again, so the nearest surface gives the distance.
        return crossings % 2 == 1 ? 0.0f : nearest;
    }

private:
    std::vector<Triangle> triangles_;
};

std::unique_ptr<Shape> MakeShape(const Engine::Collider& collider, const Matrix4& m) {
    if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(&collider))
        return std::make_unique<BoxShape>(*box, m);
    if (const auto* sphere = dynamic_cast<const Engine::SphereCollider*>(&collider)) {
        return std::make_unique<SphereShape>(*sphere, m);
    }
    if (const auto* mesh = dynamic_cast<const Engine::MeshCollider*>(&collider); mesh && mesh->sharedMesh) {
        return std::make_unique<MeshShape>(*mesh->sharedMesh, m);
    }
    // Other collider kinds and mesh colliders without a mesh have no shape; Rasterise skips them.
    return nullptr;
}

Matrix4 LocalMatrix(const Engine::Transform& t, const Engine::Quaternion& extraTurn) {
    // The extra turn is multiplied in on the right, so it acts about the object's own axis before
    // its resting rotation. An identity turn gives the plain local matrix.
    return glm::translate(Matrix4(1), t.localPosition()) * glm::mat4_cast(t.localRotation() * extraTurn) *
           glm::scale(Matrix4(1), t.localScale());
}

// The collider's matrices in the piece's frame: one, or one per phase when a rotator turns it.
std::vector<Matrix4> Placements(const Engine::GameObject& piece, const Engine::Collider& collider) {
    const Matrix4 toPiece = piece.transform()->worldToLocalMatrix();
    const Matrix4 world = collider.transform()->localToWorldMatrix();
    for (const Engine::Transform* t = collider.transform(); t != nullptr; t = t->parent()) {
        const auto* rotator = t->GetComponent<Halvex::Rotator>();
        // A rotator without axis or speed never turns, and a zero axis could not be normalised
        // below. The search goes on upwards, and the first one that turns supplies the phases.
        if (rotator == nullptr || glm::length(rotator->axis) == 0 || rotator->speed == 0) continue;
        const Matrix4 parent = t->parent() ? t->parent()->localToWorldMatrix() : Matrix4(1);
        // The collider's pose relative to the rotating object. It stays fixed while that object
        // turns, so each phase rebuilds only the rotator's own matrix between its parent and this
        // one.
        const Matrix4 belowRotator = glm::inverse(t->localToWorldMatrix()) * world;
        std::vector<Matrix4> phases;
        for (int i = 0; i < rotatorPhases; ++i) {
            // Phase 0 is the resting pose and phase 30 is a quarter turn.
            const float angle = glm::radians(360.0f * static_cast<float>(i) / rotatorPhases);
            const auto turn = glm::angleAxis(angle, glm::normalize(rotator->axis));
            phases.push_back(toPiece * parent * LocalMatrix(*t, turn) * belowRotator);
        }
        return phases;
    }
    return {toPiece * world};
}

struct Circle {
    std::array<float, PieceFootprint::columns> x{}, y{};
    // Worked out once per rasterisation and shared by all shapes. Column 360 stands at 90 degrees,
    // so its point is (0, radius).
    explicit Circle(float radius) {
        for (int j = 0; j < PieceFootprint::columns; ++j) {
            const float a = glm::radians(static_cast<float>(j) * PieceFootprint::degreesPerColumn);
            x[static_cast<std::size_t>(j)] = radius * std::cos(a);
            y[static_cast<std::size_t>(j)] = radius * std::sin(a);
        }
    }
};

void Mark(const Shape& shape, float grow, const Circle& circle, std::vector<PieceFootprint::AngleSet>& rows) {
    const int rowCount = static_cast<int>(rows.size());
    // Row i samples z = i x 0.25. A shape from z 1 to 2 with grow 0.63 covers 0.37 to 2.63, that
    // is rows 2 to 10. For a shape wholly off the piece, first ends up above last and nothing is
    // marked.
    const int first =
        std::max(0, static_cast<int>(std::ceil((shape.lo.z - grow) / PieceFootprint::rowLength)));
    const int last =
        std::min(rowCount - 1, static_cast<int>(std::floor((shape.hi.z + grow) / PieceFootprint::rowLength)));
    for (int j = 0; j < PieceFootprint::columns; ++j) {
        const float x = circle.x[static_cast<std::size_t>(j)], y = circle.y[static_cast<std::size_t>(j)];
        if (x < shape.lo.x - grow || x > shape.hi.x + grow || y < shape.lo.y - grow || y > shape.hi.y + grow)
            continue;
        for (int i = first; i <= last; ++i) {
            auto& row = rows[static_cast<std::size_t>(i)];
            // Shapes and phases add to the same rows, so an angle already set needs no further
            // distance test.
            if (row[static_cast<std::size_t>(j)]) continue;
            if (shape.Distance({x, y, static_cast<float>(i) * PieceFootprint::rowLength}) <= grow)
                row.set(static_cast<std::size_t>(j));
        }
    }
}

PieceFootprint::AngleSet Dilate(const PieceFootprint::AngleSet& set) {
    // One column to each side per row is the roll limit on which Pass is built.
    return set | PieceFootprint::Rotate(set, 1) | PieceFootprint::Rotate(set, -1);
}

}  // namespace

PieceFootprint PieceFootprint::Rasterise(const Engine::GameObject& piece, const Probe& probe) {
    const auto* block = piece.GetComponent<Halvex::Spiralrun::LevelBlock>();
    // Without a LevelBlock the piece counts as 50 units long, which gives 200 rows.
    const float pieceLength = block ? block->BlockLength() : 50.0f;
    const auto rowCount = static_cast<std::size_t>(std::lround(pieceLength / rowLength));
    const int interactable = Engine::LayerMask::NameToLayer("Interactable");
    const Circle circle(probe.radius);
    // With the default probe obstacles grow by 0.5 + 0.13 = 0.63, so that the grid misses none
    // between samples. Gates grow by only 0.5 - 0.13 = 0.37, so that their cover is not
    // overstated.
    const float grow = probe.collisionRadius + probe.samplingMargin;

    std::vector<AngleSet> grown(rowCount), gates(rowCount);
    for (const Engine::Collider* collider : piece.GetComponentsInChildren<Engine::Collider>(true)) {
        const int layer = collider->gameObject()->layer();
        if (layer == Engine::LayerMask::ignoreRaycastLayer) continue;
        for (const Matrix4& m : Placements(piece, *collider)) {
            const auto shape = MakeShape(*collider, m);
            if (!shape) continue;
            if (layer == interactable) {
                Mark(*shape, std::max(probe.collisionRadius - probe.samplingMargin, 0.0f), circle, gates);
            } else {
                Mark(*shape, grow, circle, grown);
            }
        }
    }

    PieceFootprint footprint;
    // Sweep must read `grown` before the next line moves it away.
    footprint.blocked_ = Sweep(grown, probe);
    footprint.obstacles_ = std::move(grown);
    for (std::size_t i = 0; i < rowCount; ++i) {
        footprint.gateCover_ |= gates[i];
        if (footprint.firstGateRow_ < 0 && gates[i].any()) footprint.firstGateRow_ = static_cast<int>(i);
    }
    return footprint;
}

std::vector<PieceFootprint::AngleSet> PieceFootprint::Sweep(const std::vector<AngleSet>& obstacles,
                                                            const Probe& probe) {
    // The probe's sweep runs from half a radius behind the craft to its reach ahead.
    const int behind = static_cast<int>(std::ceil(probe.collisionRadius / rowLength));
    // With the default probe this is 2 rows behind and 18 ahead, so row 10 gathers rows 8 to 28. A
    // bare probe reaches 0 rows both ways and leaves the rows as they are.
    const int ahead = RowsAhead(probe);
    const std::size_t rowCount = obstacles.size();
    std::vector<AngleSet> swept(rowCount);
    for (std::size_t i = 0; i < rowCount; ++i) {
        // Subtracted as signed numbers, since row 0 minus 2 would wrap round in an unsigned type.
        // Rows past either end are cut off, so a neighbouring piece has no influence here.
        const auto from =
            static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(i) - behind));
        const std::size_t to = std::min(rowCount - 1, i + static_cast<std::size_t>(ahead));
        for (std::size_t k = from; k <= to; ++k) swept[i] |= obstacles[k];
    }
    return swept;
}

int PieceFootprint::RowsAhead(const Probe& probe) {
    // The default probe gives (0.5 + 3.8) / 0.25 = 17.2, rounded up to 18 so that the reach is
    // never cut short.
    return static_cast<int>(std::ceil((probe.collisionRadius + probe.lookAhead) / rowLength));
}

PieceFootprint::AngleSet PieceFootprint::Spread(const AngleSet& set) {
    return Dilate(set);
}

PieceFootprint PieceFootprint::RasteriseBare(const Engine::GameObject& piece) {
    // The radius keeps its default of 8, so only the thickness of the line goes. Nothing is swept,
    // and Blocked and Obstacles hold the same rows.
    Probe bare;
    bare.collisionRadius = 0;
    bare.samplingMargin = 0;
    bare.lookAhead = 0;
    return Rasterise(piece, bare);
}

PieceFootprint::AngleSet PieceFootprint::Pass(const AngleSet& entry, int turnColumns) const {
    // Walk in the piece's own frame: a piece turned by k columns sees the craft's angles turned back by k.
    AngleSet reach = Rotate(entry, -turnColumns);
    for (std::size_t i = 0; i < blocked_.size(); ++i) {
        // `entry` already stands at row 0, so widening starts with row 1. It comes before the
        // removal, otherwise angles blocked in this row could slip back in. Once `reach` is empty
        // it stays empty: there is no way through.
        if (i > 0) reach = Dilate(reach);
        reach &= ~blocked_[i];
    }
    // The last widening is the step from the final row to the far end. Over 200 free rows a single
    // column therefore spreads 200 columns, or 50 degrees, to each side.
    return Rotate(Dilate(reach), turnColumns);
}

PieceFootprint::AngleSet PieceFootprint::Rotate(const AngleSet& set, int columnsCounterClockwise) {
    // Brings negative and oversized turns into 0 to 1439: -8 becomes 1432.
    const int shift = ((columnsCounterClockwise % columns) + columns) % columns;
    if (shift == 0) return set;
    // A bitset shift drops what leaves the end, so the second shift brings it back at the other:
    // turned by 1, column 1439 lands on 0.
    return (set << static_cast<std::size_t>(shift)) | (set >> static_cast<std::size_t>(columns - shift));
}

PieceFootprint::AngleSet PieceFootprint::Arc(int firstColumn, int width) {
    AngleSet set;
    for (int k = 0; k < width; ++k)
        set.set(static_cast<std::size_t>(((firstColumn + k) % columns + columns) % columns));
    return set;
}

int PieceFootprint::WidestArc(const AngleSet& set) {
    if (set.all()) return columns;
    int best = 0, run = 0;
    // Going round twice joins a run that crosses the seam: 1438, 1439, 0 and 1 count as 4, not as
    // two runs of 2.
    for (int k = 0; k < 2 * columns; ++k) {
        run = set[static_cast<std::size_t>(k % columns)] ? run + 1 : 0;
        best = std::max(best, run);
    }
    return std::min(best, columns);
}

int PieceFootprint::Column(float degrees) {
    // Rounds to the nearest column before wrapping, so 359.9 degrees gives 1440 and then 0, and
    // -90 gives 1080.
    const int column = static_cast<int>(std::lround(degrees / degreesPerColumn));
    return ((column % columns) + columns) % columns;
}

}  // namespace Testing
