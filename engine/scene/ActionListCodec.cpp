/*
 * Converts action lists between JSON and memory. Load checks the shape of each entry at once but
 * defers finding the target and converting the argument, because the argument's type is known only
 * once the method is found on the target. Copy redirects targets through the copy context, and
 * Dump writes the same keys that Load accepts.
 */
#include "engine/scene/ActionListCodec.h"

#include "engine/core/Component.h"
#include "engine/core/CopyContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefCodec.h"
#include "engine/core/ReferenceResolver.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/ActionList.h"

namespace Engine {

namespace {

// Converts by the kind the method declares, not by how the JSON looks: 3 becomes an int for an Int
// method and 3.0f for a Float one. Each get relies on the check before it, as Fail does not come
// back.
Argument ToArgument(const Json& value, ArgumentKind kind, LoadContext& context) {
    switch (kind) {
        case ArgumentKind::None:
            if (!value.is_null()) context.Fail("this method takes no argument");
            return std::monostate{};
        case ArgumentKind::Bool:
            // Left out, a toggle hands the method its new value.
            if (value.is_null()) return std::monostate{};
            if (!value.is_boolean()) context.Fail("this method takes a bool argument");
            return value.get<bool>();
        case ArgumentKind::Int:
            // A number written as 2.0 is parsed as floating point, so it is refused here, while
            // the Float case takes both 2 and 2.5.
            if (!value.is_number_integer()) context.Fail("this method takes an int argument");
            return value.get<int>();
        case ArgumentKind::Float:
            if (!value.is_number()) context.Fail("this method takes a number argument");
            return value.get<float>();
        case ArgumentKind::String:
            if (!value.is_string()) context.Fail("this method takes a string argument");
            return value.get<std::string>();
    }
    return std::monostate{};
}

// The method an action names on its target: on the named component, or the first component of the
// object that has it.
const MethodInfo* FindActionMethod(Object*& target, const std::string& method) {
    // A target that is already a component is searched alone; its siblings on the same object are
    // not tried.
    if (auto* component = dynamic_cast<Component*>(target)) return component->Type().FindMethod(method);
    auto* go = dynamic_cast<GameObject*>(target);
    for (const auto& component : go->Components()) {
        if (const MethodInfo* found = component->Type().FindMethod(method)) {
            // Narrows the caller's target from the object to the component that owns the method,
            // so the stored reference points at the component.
            target = component.get();
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void FieldCodec<ActionList>::Load(const Json& value, ActionList& out, LoadContext& context) {
    if (!value.is_array()) context.Fail("expected an array of actions");
    out.actions.clear();
    // Sized once, before the loop, because the deferred callbacks hold references to the elements.
    // Growing the vector later would leave them dangling.
    out.actions.resize(value.size());
    const std::string field = context.field;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Adds the index to the field path for error messages, so the third entry of "actions" is
        // reported as "actions[2]".
        context.field = field + "[" + std::to_string(i) + "]";
        const Json& entry = value[i];
        if (!entry.is_object() || !entry.contains("target") || !entry["target"].is_string() ||
            !entry.contains("method") || !entry["method"].is_string()) {
            context.Fail("an action needs \"target\" and \"method\" strings");
        }
        for (const auto& [key, unused] : entry.items()) {
            if (key != "target" && key != "method" && key != "argument")
                context.Fail("unknown action key '" + key + "'");
        }
        Action& action = out.actions[i];
        action.method = entry["method"].get<std::string>();
        // A missing argument becomes a null Json, so it is treated just like one written as null.
        const Json argument = entry.value("argument", Json());
        context.Defer([&action, path = entry["target"].get<std::string>(), argument](LoadContext& c) {
            Object* target = ReferenceResolver::Of(c).Resolve(path, nullptr);
            // Tested before the component search, so SetActive on a plain object path means the
            // object itself, even if one of its components has a method of that name.
            if (dynamic_cast<GameObject*>(target) != nullptr && action.method == "SetActive") {
                action.argument = ToArgument(argument, ArgumentKind::Bool, c);
            } else {
                const MethodInfo* method = FindActionMethod(target, action.method);
                if (method == nullptr)
                    c.Fail("no component of '" + path + "' has a method '" + action.method + "'");
                action.argument = ToArgument(argument, method->argument, c);
            }
            action.target = target->Liveness();
        });
    }
    context.field = field;
}

void FieldCodec<ActionList>::Copy(const ActionList& source, ActionList& destination, CopyContext& context) {
    destination.actions = source.actions;
    // The copied entries still hold the source's targets until this step.
    for (auto& action : destination.actions) action.target = context.Map(action.target);
}

Json FieldCodec<ActionList>::Dump(const ActionList& actions) {
    Json out = Json::array();
    for (const auto& action : actions.actions) {
        Json entry = {{"target", codec_detail::DumpReference(action.target)}, {"method", action.method}};
        std::visit(
            [&](const auto& v) {
                // The empty alternative has no JSON form, so its branch is compiled out and the
                // "argument" key is left out.
                if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                    entry["argument"] = v;
            },
            action.argument);
        out.push_back(entry);
    }
    return out;
}

}  // namespace Engine
