/*
 * Registers three probe components with the engine's reflection, which lets scenes name them and
 * differ in execution order, while their hooks write to one shared journal.
 */
#include "tests/support/HookProbe.h"

#include "engine/core/RefCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace Testing {

std::vector<std::string>& HookProbe::Journal() {
    // Lives as long as the process and is not emptied here, so entries from earlier tests remain
    // until someone clears them.
    static std::vector<std::string> journal;
    return journal;
}

ENGINE_DEFINE_COMPONENT(HookProbe)

void HookProbe::Describe(Engine::TypeBuilder<HookProbe>& type) {
    type.Name("Test.HookProbe")
        .Field("label", &HookProbe::label)
        .Field("target", &HookProbe::target)
        .Method("Ping", &HookProbe::Ping);
}

ENGINE_DEFINE_COMPONENT(EarlyProbe)

void EarlyProbe::Describe(Engine::TypeBuilder<EarlyProbe>& type) {
    type.Name("Test.EarlyProbe").Base<HookProbe>().Order(-100);
}

ENGINE_DEFINE_COMPONENT(LateProbe)

void LateProbe::Describe(Engine::TypeBuilder<LateProbe>& type) {
    type.Name("Test.LateProbe").Base<HookProbe>().Order(100);
}

void HookProbe::RegisterTypes() {
    Engine::TypeRegistry::Register<HookProbe, EarlyProbe, LateProbe>();
}

}  // namespace Testing
