/*
 * Runs a list of configured actions in order, looking up each method by name on the target's type
 * at the moment of the call. An entry that cannot run is skipped or logged and the loop moves on.
 * SetActive on a GameObject is called directly, while component methods are invoked through
 * Runtime::Guard.
 */
#include "engine/scene/ActionList.h"

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

void ActionList::Invoke() const {
    // Copy: an action may change this list (a button rebinding itself).
    const std::vector<Action> snapshot = actions;
    for (const Action& action : snapshot) {
        // Checked per entry, just before use, because an earlier action in the same run may have
        // ended a later target's life.
        if (!action.target || !action.target->alive || action.target->target == nullptr) continue;
        Object* target = action.target->target;
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            if (action.method == "SetActive" && std::holds_alternative<bool>(action.argument)) {
                go->SetActive(std::get<bool>(action.argument));
            } else {
                Log::Error("action '" + action.method + "' is not available on object '" + go->Path() + "'");
            }
            continue;
        }
        auto* component = dynamic_cast<Component*>(target);
        if (component == nullptr) continue;
        const MethodInfo* method = component->Type().FindMethod(action.method);
        if (method == nullptr) {
            Log::Error("action '" + action.method + "' is not a method of " + component->Type().name);
            continue;
        }
        // An empty argument is legal in the data, for example a Bool method configured without
        // one, so it is caught here before the method is invoked.
        if (method->argument != ArgumentKind::None &&
            std::holds_alternative<std::monostate>(action.argument)) {
            Log::Error("action '" + action.method + "' of " + component->Type().name + " on '" +
                       component->gameObject()->Path() + "' needs an argument");
            continue;
        }
        Runtime::Guard(*component, action.method.c_str(),
                       [&] { method->invoke(*component, action.argument); });
    }
}

}  // namespace Engine
