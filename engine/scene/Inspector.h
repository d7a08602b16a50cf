#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class GameObject;

// A JSON picture of a hierarchy from the same field descriptions the loader and Instantiate use:
// names, flags, layers and every described field of every component.
class Inspector {
public:
    static nlohmann::json Dump(const GameObject& root);
};

}  // namespace Engine
