#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Testing {

// Records every hook call as "label:Hook" into one shared journal, for exact order assertions.
class HookProbe : public Engine::Component {
    ENGINE_COMPONENT(HookProbe)
public:
    static void Describe(Engine::TypeBuilder<HookProbe>& type);
    static std::vector<std::string>& Journal();
    // The probe types by name, for scene snippets in tests; the tests' main calls it.
    static void RegisterTypes();

    std::string label;
    Engine::Ref<Engine::GameObject> target;
    int undescribed = 0;  // not described: Instantiate must not copy it

    void OnCreate() override { Record("OnCreate"); }
    void OnEnable() override { Record("OnEnable"); }
    void OnStart() override { Record("OnStart"); }
    void OnUpdate() override { Record("OnUpdate"); }
    void OnFixedUpdate() override { Record("OnFixedUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        Record(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
    }
    void OnApplicationFocus(bool focused) override {
        Record(focused ? "OnApplicationFocus(true)" : "OnApplicationFocus(false)");
    }
    void Ping() { Record("Ping"); }

protected:
    void Record(const std::string& hook) { Journal().push_back(label + ":" + hook); }
};

// Same probe with an early and a late execution order.
class EarlyProbe : public HookProbe {
    ENGINE_COMPONENT(EarlyProbe)
public:
    static void Describe(Engine::TypeBuilder<EarlyProbe>& type);
};

class LateProbe : public HookProbe {
    ENGINE_COMPONENT(LateProbe)
public:
    static void Describe(Engine::TypeBuilder<LateProbe>& type);
};

}  // namespace Testing
