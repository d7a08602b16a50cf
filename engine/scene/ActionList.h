#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Argument.h"

namespace Engine {

// One entry of a scene-configured action list: a target (object or component), a described method
// of it, and an optional argument. A GameObject target understands "SetActive".
struct Action {
    std::shared_ptr<ObjectLiveness> target;
    std::string method;
    Argument argument;
};

// The button-click and toggle actions of scene data, bound by name and run in order.
class ActionList {
public:
    std::vector<Action> actions;

    // Runs each entry whose target is alive; a failing entry is logged and the rest still run.
    void Invoke() const;
    [[nodiscard]] bool empty() const { return actions.empty(); }
};

}  // namespace Engine
