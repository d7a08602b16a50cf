/*
 * Builds error messages from the current file, object path and field, and queues work together
 * with the location that deferred it. RunDeferred drains that queue in rounds and leaves the
 * object path and field empty.
 */
#include "engine/reflect/LoadContext.h"

namespace Engine {

std::string LoadContext::Where() const {
    std::string where = file;
    if (!objectPath.empty()) where += ": object '" + objectPath + "'";
    if (!field.empty()) where += ": field '" + field + "'";
    return where;
}

void LoadContext::Fail(std::string_view reason) const {
    throw SceneLoadError(Where() + ": " + std::string(reason));
}

void LoadContext::Defer(std::function<void(LoadContext&)> fixup) {
    pending_.push_back({objectPath, field, std::move(fixup)});
}

void LoadContext::RunDeferred() {
    // Fixups may defer more work (references inside prefab instances); run until none is left.
    while (!pending_.empty()) {
        std::vector<Pending> batch;
        // Swapping empties pending_ first, so a fixup that calls Defer fills the next round and
        // not the vector being iterated.
        batch.swap(pending_);
        for (auto& item : batch) {
            objectPath = item.objectPath;
            field = item.field;
            item.fixup(*this);
        }
    }
    objectPath.clear();
    field.clear();
}

}  // namespace Engine
