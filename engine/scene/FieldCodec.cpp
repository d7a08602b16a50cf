/*
 * Loads, copies and dumps field values: float arrays, colours, records described by a TypeInfo,
 * object references and action lists. Records hand each field to that field's own load, copy or
 * dump function, so nested data is handled step by step. References and actions are finished in
 * deferred callbacks that write into the destination, which must therefore stay at the same
 * address until they have run. During a load, context.field carries the path used in error
 * messages.
 */
#include "engine/scene/FieldCodec.h"

#include <charconv>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/CopyContext.h"
#include "engine/scene/TypeInfo.h"

namespace Engine::codec_detail {

// The array must have exactly count elements, and out must have room for them. Elements are
// written as they are checked, so a bad third one fails with the first two already stored.
void LoadFloats(const Json& value, float* out, int count, LoadContext& context) {
    if (!value.is_array() || static_cast<int>(value.size()) != count) {
        context.Fail("expected an array of " + std::to_string(count) + " numbers");
    }
    for (int i = 0; i < count; ++i) {
        if (!value[static_cast<std::size_t>(i)].is_number()) context.Fail("expected numbers");
        out[i] = value[static_cast<std::size_t>(i)].get<float>();
    }
}

Json DumpFloats(const float* values, int count) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i) out.push_back(values[i]);
    return out;
}

namespace {
// Reads "#RRGGBB" or "#RRGGBBAA" into channels from 0 to 1, with alpha 1 when left out. "#FF8000"
// has the pairs 255, 128 and 0, giving about 1.0, 0.5 and 0.0. On failure out is left untouched.
bool ParseHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    // Runs once per digit pair: three times for 7 characters, four times for 9.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        const char* begin = text.data() + 1 + i * 2;
        auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
        // from_chars stops at the first character that is not a hex digit, so "1G" would parse as
        // 1; comparing end makes sure both digits were used.
        if (error != std::errc{} || end != begin + 2) return false;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}
}  // namespace

void LoadColor(const Json& value, Color& out, LoadContext& context) {
    if (value.is_string()) {
        if (!ParseHexColor(value.get<std::string>(), out)) context.Fail("expected a colour like \"#RRGGBB\"");
        return;
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        context.Fail("expected a colour [r, g, b] or [r, g, b, a] or \"#RRGGBB(AA)\"");
    }
    // Alpha starts at 1 and keeps that value when only three channels are given. Numbers from an
    // array are stored as written, with no division by 255.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) context.Fail("expected colour channels as numbers");
        channels[i] = value[i].get<float>();
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
}

// Only the keys present in the JSON are loaded, so a field that is left out keeps the value the
// record already has. The record pointer must point to an object of the given type, since the
// field functions receive it untyped.
void LoadRecord(const TypeInfo& type, void* record, const Json& value, LoadContext& context) {
    if (!value.is_object()) context.Fail("expected an object of " + type.name);
    const std::string field = context.field;
    for (const auto& [key, fieldValue] : value.items()) {
        // Built from the saved path each time, so keys do not pile up: "light" gives "light.color"
        // and then "light.range".
        context.field = field + "." + key;
        const FieldInfo* info = type.FindField(key);
        if (info == nullptr) context.Fail("unknown field of " + type.name);
        info->load(record, fieldValue, context);
    }
    context.field = field;
}

// Both pointers must refer to records of this type. Fields are copied one by one with the context,
// so that each field's copy function can redirect references.
void CopyRecord(const TypeInfo& type, void* destination, const void* source, CopyContext& context) {
    for (const FieldInfo* field : type.AllFields()) field->copy(destination, source, context);
}

Json DumpRecord(const TypeInfo& type, const void* record) {
    Json out = Json::object();
    // Each field is written, whether or not it differs from its default.
    for (const FieldInfo* field : type.AllFields()) out[field->name] = field->dump(record);
    return out;
}

// Null clears the reference at once. A path is looked up only in the deferred callback, which
// captures out by reference but the path by value, because the JSON value need not live that long.
void LoadReference(const Json& value, std::shared_ptr<ObjectLiveness>& out, const TypeInfo* componentType,
                   bool wantGameObject, LoadContext& context) {
    if (value.is_null()) {
        out.reset();
        return;
    }
    if (!value.is_string()) context.Fail("expected an object path");
    context.Defer([&out, path = value.get<std::string>(), componentType, wantGameObject](LoadContext& c) {
        Object* target = c.Resolve(path, componentType);
        if (wantGameObject && dynamic_cast<GameObject*>(target) == nullptr) {
            // A path that leads to a component is accepted for a GameObject field and stands for
            // the object that owns it.
            if (auto* component = dynamic_cast<Component*>(target)) target = component->gameObject();
        }
        out = target->Liveness();
    });
}

std::shared_ptr<ObjectLiveness> MapReference(const std::shared_ptr<ObjectLiveness>& ref, CopyContext& context) {
    return context.Map(ref);
}

Json DumpReference(const std::shared_ptr<ObjectLiveness>& ref) {
    // A reference whose object is gone is written as null, the same as one that was never set.
    if (!ref || !ref->alive || ref->target == nullptr) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(ref->target)) return go->Path();
    if (auto* component = dynamic_cast<Component*>(ref->target)) {
        // Gives the "Path:Type" form, such as "Menu/Play:Button" for a component type named
        // Button.
        return component->gameObject()->Path() + ":" + component->Type().name;
    }
    return nullptr;
}

namespace {

// The method's declared kind decides which JSON is accepted. None accepts only null, and Bool may
// be left empty; the other kinds need a value, so null fails for them.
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
            // Whole numbers only: 4 passes, but 4.0 counts as floating point and fails.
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
    // The caller must pass a component or a GameObject, as the code below uses the second cast
    // without a test. A null result means that no searched component has the method.
    if (auto* component = dynamic_cast<Component*>(target)) return component->Type().FindMethod(method);
    auto* go = dynamic_cast<GameObject*>(target);
    for (const auto& component : go->Components()) {
        if (const MethodInfo* found = component->Type().FindMethod(method)) {
            // The target is passed by reference so that the caller stores the component found
            // here, not the object it started from.
            target = component.get();
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// Works in two stages: the entry's shape and method name are handled now, the target and argument
// in a deferred callback. An existing list is replaced, not extended.
void LoadActions(const Json& value, ActionList& out, LoadContext& context) {
    if (!value.is_array()) context.Fail("expected an array of actions");
    out.actions.clear();
    // All elements exist before the first callback takes a reference to one, and the list must not
    // be resized until the callbacks have run.
    out.actions.resize(value.size());
    const std::string field = context.field;
    for (std::size_t i = 0; i < value.size(); ++i) {
        context.field = field + "[" + std::to_string(i) + "]";
        const Json& entry = value[i];
        if (!entry.is_object() || !entry.contains("target") || !entry["target"].is_string() ||
            !entry.contains("method") || !entry["method"].is_string()) {
            context.Fail("an action needs \"target\" and \"method\" strings");
        }
        // Extra keys are refused, so a misspelt "argumnet" fails the load instead of being dropped
        // silently.
        for (const auto& [key, unused] : entry.items()) {
            if (key != "target" && key != "method" && key != "argument") context.Fail("unknown action key '" + key + "'");
        }
        Action& action = out.actions[i];
        action.method = entry["method"].get<std::string>();
        const Json argument = entry.value("argument", Json());
        context.Defer([&action, path = entry["target"].get<std::string>(), argument](LoadContext& c) {
            Object* target = c.Resolve(path, nullptr);
            // SetActive is not looked up as a described method here; its argument is converted as
            // a Bool directly.
            if (dynamic_cast<GameObject*>(target) != nullptr && action.method == "SetActive") {
                action.argument = ToArgument(argument, ArgumentKind::Bool, c);
            } else {
                const MethodInfo* method = FindActionMethod(target, action.method);
                if (method == nullptr) c.Fail("no component of '" + path + "' has a method '" + action.method + "'");
                action.argument = ToArgument(argument, method->argument, c);
            }
            // Taken last, because FindActionMethod may have changed target to a component.
            action.target = target->Liveness();
        });
    }
    context.field = field;
}

void CopyActions(const ActionList& source, ActionList& destination, CopyContext& context) {
    destination.actions = source.actions;
    // Method names and arguments are plain values and need no mapping; only the targets do.
    for (auto& action : destination.actions) action.target = context.Map(action.target);
}

Json DumpActions(const ActionList& actions) {
    Json out = Json::array();
    for (const auto& action : actions.actions) {
        Json entry = {{"target", DumpReference(action.target)}, {"method", action.method}};
        std::visit(
            [&](const auto& v) {
                // An action without an argument is written without the key, which LoadActions
                // reads back as no argument.
                if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) entry["argument"] = v;
            },
            action.argument);
        out.push_back(entry);
    }
    return out;
}

}  // namespace Engine::codec_detail
