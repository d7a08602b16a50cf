#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Engine {

class Mesh;

// A tube wall around the z axis from z = 0 to `length` (a piece's origin is its near end).
struct TubeShellDef {
    float radius = 9.0f;
    float length = 50.0f;
    int sides = 48;
    int segments = 25;   // rings along z: the bend moves vertices, so long pieces need many
    bool inner = true;   // faces seen from the axis
    bool outer = false;  // faces seen from outside
    Vector2 uvTiling{8.0f, 4.0f};
};

struct BoxDef {
    Vector3 size{1, 1, 1};
    Vector3 center{0, 0, 0};
};

// An annulus in the xy plane, extruded along z, with a gap of `gapAngle` degrees centred on
// `gapCenter` (0 = +X, counter-clockwise toward +Y).
struct RingGapDef {
    float innerRadius = 7.0f;
    float outerRadius = 9.0f;
    float depth = 1.0f;
    float gapAngle = 90.0f;
    float gapCenter = 90.0f;
    int sides = 48;
};

// A ramp: `width` across x, rising from 0 at z = 0 to `height` at z = `length`, base on y = 0.
struct WedgeDef {
    float width = 2.0f;
    float height = 1.5f;
    float length = 3.0f;
};

// A rectangle in the xy plane facing -z (toward a camera at the origin looking along +z).
struct QuadDef {
    Vector2 size{1, 1};
};

// A small arrow-shaped craft along +z with vertex colours for its body and trim.
struct CraftHullDef {
    float length = 2.0f;
    float width = 1.4f;
    float height = 0.45f;
    Color body = Color::White();
    Color trim{0.0f, 0.9f, 1.0f, 1.0f};
};

// Meshes made from parameters. Front faces wind clockwise, as seen by the viewer.
class MeshGenerator {
  public:
    static std::shared_ptr<Mesh> TubeShell(const TubeShellDef& def);
    static std::shared_ptr<Mesh> Box(const BoxDef& def);
    static std::shared_ptr<Mesh> RingGap(const RingGapDef& def);
    static std::shared_ptr<Mesh> Wedge(const WedgeDef& def);
    static std::shared_ptr<Mesh> Quad(const QuadDef& def);
    static std::shared_ptr<Mesh> CraftHull(const CraftHullDef& def);
};

}  // namespace Engine
