#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/NullReferenceError.h"
#include "engine/core/Object.h"

namespace Engine {

// A weak handle to a scene object or component: false once the target is destroyed, and reaching
// through an empty one throws NullReferenceError instead of touching freed memory.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : liveness_(target ? target->Liveness() : nullptr) {}  // NOLINT: implicit on purpose
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : liveness_(other.Raw()) {}  // NOLINT

    [[nodiscard]] T* Get() const {
        if (!liveness_ || !liveness_->alive || !liveness_->target) return nullptr;
        return dynamic_cast<T*>(liveness_->target);
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    T& Require() const {
        T* target = Get();
        if (!target)
            throw NullReferenceError(std::string("missing or destroyed reference to ") + typeid(T).name());
        return *target;
    }
    void Reset() { liveness_.reset(); }

    [[nodiscard]] const std::shared_ptr<ObjectLiveness>& Raw() const { return liveness_; }
    // True when both point at the same target, alive or not.
    friend bool operator==(const Ref& a, const Ref& b) { return a.liveness_ == b.liveness_; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    static Ref FromRaw(std::shared_ptr<ObjectLiveness> raw) {
        Ref ref;
        ref.liveness_ = std::move(raw);
        return ref;
    }

private:
    std::shared_ptr<ObjectLiveness> liveness_;
};

}  // namespace Engine
