#pragma once

#include <memory>
#include <string_view>

namespace Engine {

class Prefab;

// Prefabs under assets/resources/, by name without extension ("PasswordCanvas").
class Resources {
public:
    // Null (and a warning) when there is no such prefab.
    static std::shared_ptr<Prefab> Load(std::string_view name);
};

}  // namespace Engine
