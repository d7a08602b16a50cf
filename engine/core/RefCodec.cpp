/*
 * Converts object references between their file form and liveness handles. Loading waits until the
 * context runs its deferred work, since a path may name an object that isn't built yet. Copying
 * leaves the mapping to the copy context, and dumping writes a path, with the type name added for
 * a component.
 */
#include "engine/core/RefCodec.h"

#include "engine/core/Component.h"
#include "engine/core/CopyContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReferenceResolver.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine::codec_detail {

void LoadReference(const Json& value, std::shared_ptr<ObjectLiveness>& out, const TypeInfo* componentType,
                   bool wantGameObject, LoadContext& context) {
    if (value.is_null()) {
        out.reset();
        return;
    }
    if (!value.is_string()) context.Fail("expected an object path");
    // The field is captured by reference and must stay at its address until this runs; the path is
    // a copy, so the JSON need not last.
    context.Defer([&out, path = value.get<std::string>(), componentType, wantGameObject](LoadContext& c) {
        Object* target = ReferenceResolver::Of(c).Resolve(path, componentType);
        // A path that picks a component still fits a GameObject field: the component's object is
        // used.
        if (wantGameObject && dynamic_cast<GameObject*>(target) == nullptr) {
            if (auto* component = dynamic_cast<Component*>(target)) target = component->gameObject();
        }
        out = target->Liveness();
    });
}

std::shared_ptr<ObjectLiveness> MapReference(const std::shared_ptr<ObjectLiveness>& ref,
                                             CopyContext& context) {
    return context.Map(ref);
}

Json DumpReference(const std::shared_ptr<ObjectLiveness>& ref) {
    // A destroyed target is written as null, just like an empty reference.
    if (!ref || !ref->alive || ref->target == nullptr) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(ref->target)) return go->Path();
    if (auto* component = dynamic_cast<Component*>(ref->target)) {
        return component->gameObject()->Path() + ":" + component->Type().name;
    }
    return nullptr;
}

}  // namespace Engine::codec_detail
