#pragma once

#include <algorithm>
#include <vector>

namespace Engine {

// The enabled components of one kind, kept by their enable and disable hooks so the renderer
// never walks the scene to find them.
template <typename T>
class ActiveList {
public:
    void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    void Remove(T* item) { std::erase(items_, item); }
    [[nodiscard]] const std::vector<T*>& Items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace Engine
