#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Engine {
class Mesh;
}

namespace Halvex::Spiralrun {

// A tube wall around the z axis from z = 0 to `length` (a piece's origin is its near end).
struct TubeShellDef {
    float radius = 9.0f;
    float length = 50.0f;
    int sides = 48;
    int segments = 25;   // rings along z: the bend moves vertices, so long pieces need many
    bool inner = true;   // faces seen from the axis
    bool outer = false;  // faces seen from outside
    Engine::Vector2 uvTiling{8.0f, 4.0f};
};

// A small arrow-shaped craft along +z with vertex colours for its body and trim.
struct CraftHullDef {
    float length = 2.0f;
    float width = 1.4f;
    float height = 0.45f;
    Engine::Color body = Engine::Color::White();
    Engine::Color trim{0.0f, 0.9f, 1.0f, 1.0f};
};

// The meshes only this game draws: the tube's pieces and the craft. Front faces wind clockwise, as
// seen by the viewer; impossible parameters throw std::invalid_argument.
class GameMeshes {
public:
    static std::shared_ptr<Engine::Mesh> TubeShell(const TubeShellDef& def);
    static std::shared_ptr<Engine::Mesh> CraftHull(const CraftHullDef& def);
};

}  // namespace Halvex::Spiralrun
