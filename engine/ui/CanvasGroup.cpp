/*
 * Reduces CanvasGroup components to a GroupState. OnObject merges the groups on a single object,
 * and StateAt climbs from an object towards the root, folding in each level until a group ignores
 * its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(CanvasGroup)

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Name("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

GroupState CanvasGroup::StateAt(const GameObject& object) {
    GroupState state;
    for (const Transform* t = object.transform(); t != nullptr; t = t->parent()) {
        bool ignoresParents = false;
        state = state.Within(OnObject(*t->gameObject(), ignoresParents));
        // The break comes after the fold, so the ignoring object's own groups still count and only
        // those above it are left out.
        if (ignoresParents) break;
    }
    return state;
}

GroupState CanvasGroup::OnObject(const GameObject& object, bool& ignoresParents) {
    GroupState state;
    ignoresParents = false;
    for (const auto& component : object.Components()) {
        auto* group = dynamic_cast<CanvasGroup*>(component.get());
        if (group == nullptr || group->IsDestroyed() || !group->enabled()) continue;
        // Groups on one object multiply: two alphas of 0.5 give 0.25. The flags need every group's
        // consent, while a single ignoreParentGroups is enough.
        state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        ignoresParents = ignoresParents || group->ignoreParentGroups;
    }
    return state;
}

}  // namespace Engine
