#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// A scene, prefab or asset file that cannot be loaded; the message names the file, object path and field.
class SceneLoadError : public std::runtime_error {
public:
    explicit SceneLoadError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Engine
