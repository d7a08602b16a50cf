/*
 * Checks how the type registry treats names: registering a type twice is harmless, a second type
 * cannot take a name or alias already in use, and an alias finds its type without enlarging the
 * list. Registration goes through static functions and no test undoes it, so each test registers
 * Gauge itself and compares counts taken afterwards instead of fixed numbers.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

struct Gauge {
    int level = 0;
    static void Describe(Engine::TypeBuilder<Gauge>& type) {
        type.Name("Test.Gauge").Field("level", &Gauge::level);
    }
};

// Describes itself under Gauge's name while being a different C++ type, which is the clash the
// registry has to refuse.
struct Impostor {
    static void Describe(Engine::TypeBuilder<Impostor>& type) { type.Name("Test.Gauge"); }
};

// Every main registers each library, and a test may register what it needs once more.
TEST(TypeRegistry, RegisteringATypeAgainChangesNothing) {
    Engine::TypeRegistry::Register<Gauge>();
    const std::size_t count = Engine::TypeRegistry::All().size();
    Engine::TypeRegistry::Register<Gauge>();
    EXPECT_EQ(Engine::TypeRegistry::All().size(), count);
    EXPECT_EQ(Engine::TypeRegistry::Find("Test.Gauge"), &Engine::TypeOf<Gauge>());
}

TEST(TypeRegistry, AnotherTypeUnderATakenNameIsRefused) {
    Engine::TypeRegistry::Register<Gauge>();
    EXPECT_THROW(Engine::TypeRegistry::Register<Impostor>(), std::logic_error);
    EXPECT_EQ(Engine::TypeRegistry::Find("Test.Gauge"), &Engine::TypeOf<Gauge>())
        << "the first keeps its name";
}

// A renamed type keeps reading the scene files written under its old name.
TEST(TypeRegistry, AnOldNameFindsItsTypeWithoutCountingAsOneAndNamesNoOther) {
    Engine::TypeRegistry::Register<Gauge>();
    const std::size_t count = Engine::TypeRegistry::All().size();
    Engine::TypeRegistry::Alias<Gauge>("Gauge");
    EXPECT_EQ(Engine::TypeRegistry::Find("Gauge"), &Engine::TypeOf<Gauge>());
    EXPECT_EQ(Engine::TypeRegistry::All().size(), count);
    // The alias already belongs to Gauge, so this throws; the lookup after it shows that the
    // refused call left the alias as it was.
    EXPECT_THROW(Engine::TypeRegistry::Alias<Impostor>("Gauge"), std::logic_error);
    EXPECT_EQ(Engine::TypeRegistry::Find("Gauge"), &Engine::TypeOf<Gauge>());
}

}  // namespace
