#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// Thrown when code reaches through a reference whose target is missing or destroyed. The hook guard
// catches it, logs which object, component and hook failed, and the frame goes on.
class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Engine
