/*
 * Holds the registry's type names to one rule: the C++ type behind a registered entry is
 * demangled, rewritten in dotted form and compared with the name it was registered under. The
 * second test looks up an undotted name and expects it to find the same type still.
 */
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/content/BendScroller.h"

namespace Halvex::Spiralrun {
namespace {

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free. On failure it
    // returns null, which is why the status is checked before the pointer is read.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? std::string(name.get()) : std::string(type.name());
}

// A scene file names a type by its namespaces and class, joined by dots; the engine's own go by
// their class alone.
std::string SceneNameOf(const std::type_info& type) {
    std::string qualified = Demangled(type);
    if (qualified.starts_with("Engine::")) qualified.erase(0, 8);
    std::string dotted;
    for (std::size_t at = 0; at < qualified.size(); ++at) {
        // Halvex::Spiralrun::BendScroller becomes Halvex.Spiralrun.BendScroller; the extra step
        // skips the second colon.
        if (qualified.compare(at, 2, "::") == 0) {
            dotted += '.';
            ++at;
        } else {
            dotted += qualified[at];
        }
    }
    return dotted;
}

TEST(GameTypes, EveryTypeAScenesNamesIsNamedByItsNamespacesAndClass) {
    int checked = 0;
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::All()) {
        ASSERT_NE(type->cppType, nullptr) << type->name;
        // The tests' own probes and fixtures are no scene's.
        const std::string qualified = Demangled(*type->cppType);
        if (qualified.starts_with("Testing::") || qualified.find("anonymous namespace") != std::string::npos)
            continue;
        EXPECT_EQ(type->name, SceneNameOf(*type->cppType));
        ++checked;
    }
    // Without a minimum count, an empty registry would pass.
    EXPECT_GT(checked, 50) << "every library's types are registered";
}

TEST(GameTypes, ANameOnceWrittenStillLoadsAsItsType) {
    for (const char* old : {"BendScroller"}) {
        SCOPED_TRACE(old);
        EXPECT_EQ(Engine::TypeRegistry::Find(old), &BendScroller::StaticType());
    }
}

}  // namespace
}  // namespace Halvex::Spiralrun
