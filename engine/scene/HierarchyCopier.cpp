/*
 * Copies a hierarchy in two passes that share a CopyContext and a list of original and copy pairs.
 * CopyObjects first builds the objects and components, parents before children, and records each
 * pair; Copy then runs every field's copy function over the list. A reference can be remapped only
 * when the context already knows its target, so the passes must stay apart.
 */
#include "engine/scene/HierarchyCopier.h"

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/CopyContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

struct Pair {
    const Component* original;
    Component* copy;
};

GameObject* CopyObjects(const GameObject& original, Scene& scene, Transform* parent, CopyContext& context,
                        std::vector<Pair>& pairs) {
    // The copy gets the original's transform type, because the second pass copies fields by that
    // type through void pointers.
    GameObject* copy = scene.CreateObject(original.name(), parent, &original.transform()->Type());
    copy->SetActive(original.activeSelf());
    copy->layer(original.layer());
    context.Add(original, *copy);
    context.Add(*original.transform(), *copy->transform());
    pairs.push_back({original.transform(), copy->transform()});
    for (const auto& component : original.Components()) {
        // CreateObject has already made the transform, and it was paired above.
        if (component.get() == original.transform() || component->IsDestroyed()) continue;
        const TypeInfo& type = component->Type();
        // Without a create function the component cannot be made, so it is left out and gets no
        // entry in the context.
        if (!type.create) continue;
        Component* made = copy->Attach(type.create());
        made->enabled(component->enabled());
        context.Add(*component, *made);
        pairs.push_back({component.get(), made});
    }
    for (Transform* child : original.transform()->Children()) {
        if (!child->IsDestroyed())
            CopyObjects(*child->gameObject(), scene, copy->transform(), context, pairs);
    }
    return copy;
}

}  // namespace

GameObject* HierarchyCopier::Copy(const GameObject& original, Scene& scene, Transform* parent) {
    CopyContext context;
    std::vector<Pair> pairs;
    GameObject* root = CopyObjects(original, scene, parent, context, pairs);
    // Fields after every object exists, so references into the hierarchy find their copies.
    for (const Pair& pair : pairs) {
        for (const FieldInfo* field : pair.original->Type().AllFields()) {
            field->copy(static_cast<void*>(pair.copy), static_cast<const void*>(pair.original), context);
        }
    }
    Lifecycle::RefreshActive(*root);
    return root;
}

}  // namespace Engine
