#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/Object.h"

namespace Engine {

// Maps the objects of a hierarchy being instantiated to their copies, so references that point
// inside the original land on the copy and the rest are kept.
class CopyContext {
public:
    void Add(const Object& original, Object& copy) { map_[original.Liveness().get()] = copy.Liveness(); }
    [[nodiscard]] std::shared_ptr<ObjectLiveness> Map(const std::shared_ptr<ObjectLiveness>& original) const {
        if (!original) return original;
        auto it = map_.find(original.get());
        return it == map_.end() ? original : it->second;
    }

private:
    std::unordered_map<const ObjectLiveness*, std::shared_ptr<ObjectLiveness>> map_;
};

}  // namespace Engine
