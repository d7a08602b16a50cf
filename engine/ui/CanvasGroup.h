#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

// What a group of interface elements allows, combined over every enabled group from the element
// up to the first group that ignores its parents.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    [[nodiscard]] GroupState Within(const GroupState& outer) const {
        return {alpha * outer.alpha, interactable && outer.interactable,
                blocksRaycasts && outer.blocksRaycasts};
    }
};

// Fades and gates a subtree of the interface: alpha multiplies, interactable and blocksRaycasts
// are and-ed with the groups above unless ignoreParentGroups is set.
class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    static void Describe(TypeBuilder<CanvasGroup>& type);

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined state at `object`, counting its own groups and those of its ancestors.
    [[nodiscard]] static GroupState StateAt(const GameObject& object);
    // The enabled groups on `object` alone; `ignoresParents` tells whether one of them cuts off the
    // groups above.
    [[nodiscard]] static GroupState OnObject(const GameObject& object, bool& ignoresParents);
};

}  // namespace Engine
