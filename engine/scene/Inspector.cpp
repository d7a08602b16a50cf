/*
 * Builds a nested JSON description of an object, its transform, its components and, by recursion,
 * its children. Field values come from the dump function of each FieldInfo, so a newly described
 * field shows up without a change here. The top-level keys are the ones a scene file uses for an
 * object.
 */
#include "engine/scene/Inspector.h"

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

namespace {
nlohmann::json DumpFields(const Component& component) {
    nlohmann::json fields = nlohmann::json::object();
    for (const FieldInfo* field : component.Type().AllFields()) {
        fields[field->name] = field->dump(static_cast<const void*>(&component));
    }
    return fields;
}
}  // namespace

nlohmann::json Inspector::Dump(const GameObject& root) {
    nlohmann::json out = {{"name", root.name()}, {"active", root.activeSelf()}, {"layer", root.layer()}};
    nlohmann::json transform = DumpFields(*root.transform());
    transform["type"] = root.transform()->Type().name;
    out["transform"] = transform;
    nlohmann::json components = nlohmann::json::array();
    for (const auto& component : root.Components()) {
        // The transform already has its own entry, and destroyed components can still be in the
        // list.
        if (component.get() == root.transform() || component->IsDestroyed()) continue;
        components.push_back({{"type", component->Type().name},
                              {"enabled", component->enabled()},
                              {"fields", DumpFields(*component)}});
    }
    out["components"] = components;
    nlohmann::json children = nlohmann::json::array();
    for (std::size_t i = 0; i < root.ChildCount(); ++i) children.push_back(Dump(*root.ChildAt(i)));
    out["children"] = children;
    return out;
}

}  // namespace Engine
