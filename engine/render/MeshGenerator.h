#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Engine {

class Mesh;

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

// Meshes made from parameters. Front faces wind clockwise, as seen by the viewer.
class MeshGenerator {
public:
    static std::shared_ptr<Mesh> Box(const BoxDef& def);
    static std::shared_ptr<Mesh> RingGap(const RingGapDef& def);
    static std::shared_ptr<Mesh> Wedge(const WedgeDef& def);
    static std::shared_ptr<Mesh> Quad(const QuadDef& def);

    // For generators of other libraries: a flat triangle whose front faces `outward` (the winding
    // is fixed up to match), and the last step that names a mesh, fits its bounds and marks it changed.
    static void AddTriangle(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward,
                            const Color& color = Color::White());
    static std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, const char* name);
};

}  // namespace Engine
