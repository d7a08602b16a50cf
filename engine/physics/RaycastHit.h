#pragma once

#include "engine/core/Math.h"

namespace Engine {

class Collider;
class Transform;

// What a physics query met. The pointers stay valid until the end of the frame.
struct RaycastHit {
    Vector3 point{0, 0, 0};   // on the collider's surface, world space
    Vector3 normal{0, 0, 0};  // of that surface, pointing back towards the query
    float distance = 0;       // along the query's direction; 0 when the query started overlapping
    Collider* collider = nullptr;
    Transform* transform = nullptr;
};

}  // namespace Engine
