#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class Transform;
class TypeInfo;

// Base of every behaviour. The engine is the only caller of the hooks; each is called inside a guard
// that logs an escaping exception with the object, component and hook, and goes on.
class Component : public Object {
public:
    ~Component() override;

    [[nodiscard]] virtual const TypeInfo& Type() const = 0;

    [[nodiscard]] GameObject* gameObject() const { return gameObject_; }
    [[nodiscard]] Transform* transform() const;
    [[nodiscard]] bool enabled() const { return enabled_; }
    void enabled(bool value);
    [[nodiscard]] bool isActiveAndEnabled() const;
    [[nodiscard]] const std::string& name() const;

    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        return gameObject_->GetComponent<T>();
    }
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentInChildren<T>(includeInactive);
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentsInChildren<T>(includeInactive);
    }
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const {
        return gameObject_->GetComponentInParent<T>();
    }

    // Hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Timed routines: the body runs at once up to its first wait. Stopped by deactivation and destruction.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls in scaled time; cancelled when the component is destroyed.
    void Invoke(std::string_view methodName, float delay);
    template <typename T>
    void Invoke(void (T::*method)(), float delay) {
        T* self = static_cast<T*>(this);
        ScheduleCall(
            {}, [self, method] { (self->*method)(); }, delay);
    }
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    [[nodiscard]] bool IsInvoking(std::string_view methodName) const;

    [[nodiscard]] std::uint64_t CreationIndex() const { return creationIndex_; }

protected:
    Component();

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Runtime;
    friend class Scene;
    void ScheduleCall(std::string name, std::function<void()> call, float delay);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableHookCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool scheduled_ = false;         // present in the runtime's dispatch list
    std::uint64_t creationIndex_ = 0;
};

}  // namespace Engine
