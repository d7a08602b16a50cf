/*
 * Pins down when component hooks run as scenes load and objects are activated, copied, ticked and
 * destroyed. Probes write "label:hook" lines to one shared journal. A test builds objects through
 * the harness, usually clears the journal to drop the setup hooks, acts or steps some frames, and
 * then compares the whole journal in order. Other tests watch references, the live object count
 * and the log to see when an object is gone and how failures are reported.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/HookProbe.h"
#include "tests/support/SceneHarness.h"

using Testing::EarlyProbe;
using ::testing::ElementsAre;
using Testing::HookProbe;
using Testing::LateProbe;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    // The journal is reached through a static function and outlives a test, so lines from the
    // previous test must go first.
    void SetUp() override { HookProbe::Journal().clear(); }
    std::vector<std::string>& journal() { return HookProbe::Journal(); }

    template <typename T = HookProbe>
    T* Probe(Engine::GameObject* go, const std::string& label) {
        // On an active object OnCreate and OnEnable have already run when AddComponent returns,
        // before the label is set. Tests that need the label in those hooks add the probe while
        // the object is inactive or load it from scene data.
        auto* probe = go->AddComponent<T>();
        probe->label = label;
        return probe;
    }

    Testing::SceneHarness harness;
};

TEST_F(LifecycleTest, SceneLoadRunsCreateEnableThenStartBeforeTheFirstTick) {
    harness.LoadScene(R"({"objects": [
        {"name": "Root", "components": [{"type": "Test.HookProbe", "fields": {"label": "root"}}],
         "children": [{"name": "Child", "components": [{"type": "Test.HookProbe", "fields": {"label": "child"}}]},
                      {"name": "Off", "active": false,
                       "components": [{"type": "Test.HookProbe", "fields": {"label": "off"}}]}]}]})");
    // Creation and enabling go object by object, so the root has both hooks before its child has
    // any. The later phases go the other way: one hook runs on both objects before the next hook
    // begins. "Off" is inactive and appears in neither list.
    EXPECT_THAT(journal(), ElementsAre("root:OnCreate", "root:OnEnable", "child:OnCreate", "child:OnEnable"));
    journal().clear();
    // A frame of 0.02 s is long enough for a fixed tick. Other tests step 0.001 s to keep
    // OnFixedUpdate out of the journal.
    harness.Step(1, 0.02);
    EXPECT_THAT(journal(), ElementsAre("root:OnStart", "child:OnStart", "root:OnFixedUpdate",
                                       "child:OnFixedUpdate", "root:OnUpdate", "child:OnUpdate"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenFirstAndReactivatingEnablesParentFirst) {
    auto* parent = harness.Create("Parent");
    auto* child = harness.Create("Child", parent->transform());
    Probe(parent, "parent");
    Probe(child, "child");
    harness.Step();
    journal().clear();

    parent->SetActive(false);
    EXPECT_THAT(journal(), ElementsAre("child:OnDisable", "parent:OnDisable"));
    // The child's own flag stays set while its parent is off, which is what lets it come back when
    // the parent does.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    journal().clear();
    harness.Step();
    EXPECT_TRUE(journal().empty());

    parent->SetActive(true);
    EXPECT_THAT(journal(), ElementsAre("parent:OnEnable", "child:OnEnable"));
    journal().clear();
    harness.Step(1, 0.001);
    // Started once only: no second first-frame hook.
    EXPECT_THAT(journal(), ElementsAre("parent:OnUpdate", "child:OnUpdate"));
}

TEST_F(LifecycleTest, ComponentsUnderAnInactiveParentWaitForActivationForTheirCreationHook) {
    auto* parent = harness.Create("Parent");
    parent->SetActive(false);
    auto* child = harness.Create("Child", parent->transform());
    Probe(child, "child");
    harness.Step();
    EXPECT_TRUE(journal().empty());
    parent->SetActive(true);
    EXPECT_THAT(journal(), ElementsAre("child:OnCreate", "child:OnEnable"));
}

TEST_F(LifecycleTest, InstantiateRunsHooksAfterTheWholeCopyExists) {
    auto* templateRoot = harness.Create("Template");
    auto* templateChild = harness.Create("Part", templateRoot->transform());
    // Switched off before the probes are added, so the template itself never writes to the journal
    // and the lines below come from the copy alone.
    templateRoot->SetActive(false);
    Probe(templateRoot, "a");
    Probe(templateChild, "b");
    // Creation hooks of the copy see their siblings already in place.
    auto* copy = Engine::Object::Instantiate(*templateRoot);
    EXPECT_TRUE(journal().empty()) << "the copy keeps the template's inactive flag";
    copy->SetActive(true);
    EXPECT_THAT(journal(), ElementsAre("a:OnCreate", "a:OnEnable", "b:OnCreate", "b:OnEnable"));
}

TEST_F(LifecycleTest, InstantiatingFromATemplateUnderAnInactiveParentGivesAnActiveCopy) {
    auto* shelf = harness.Create("Shelf");
    shelf->SetActive(false);
    auto* templateRoot = harness.Create("Template", shelf->transform());
    Probe(templateRoot, "t");
    // The template's own flag is still on and only the shelf keeps it inactive. The copy does not
    // go under the shelf, so it is active at once and its hooks run inside this call.
    auto* copy = Engine::Object::Instantiate(*templateRoot);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_THAT(journal(), ElementsAre("t:OnCreate", "t:OnEnable"));
    journal().clear();
    harness.Step(1, 0.001);
    EXPECT_THAT(journal(), ElementsAre("t:OnStart", "t:OnUpdate"));
}

// Destroys its target (and optionally itself) from its frame tick.
class Destroyer : public HookProbe {
    ENGINE_COMPONENT(Destroyer)
public:
    static void Describe(Engine::TypeBuilder<Destroyer>& type) {
        // The negative order puts its tick before that of plain probes. Without it the victim
        // could tick before being destroyed.
        type.Name("Test.Destroyer").Base<HookProbe>().Order(-50);
    }
    Engine::Object* victim = nullptr;
    void OnUpdate() override {
        // Writes its own line first, so the journal shows the victim's hooks as a result of this
        // tick.
        HookProbe::OnUpdate();
        Engine::Object::Destroy(victim);
    }
};
ENGINE_DEFINE_COMPONENT(Destroyer)

TEST_F(LifecycleTest, DestroyingDuringATickRunsDisableAndDestroyAtOnceAndSkipsLaterTicks) {
    auto* a = harness.Create("A");
    auto* b = harness.Create("B");
    auto* bChild = harness.Create("BChild", b->transform());
    auto* destroyer = Probe<Destroyer>(a, "destroyer");
    auto* victim = Probe(b, "victim");
    Probe(bChild, "victimChild");
    // The target is the whole object, so its child goes with it.
    destroyer->victim = b;
    Engine::Ref<HookProbe> ref(victim);
    journal().clear();
    harness.Step(1, 0.001);
    // Start hooks run before the first update, so the victims still get theirs. Destruction then
    // works from the child upwards, with OnDisable and OnDestroy together for each, and no
    // OnUpdate of a victim follows.
    EXPECT_THAT(journal(), ElementsAre("destroyer:OnStart", "victim:OnStart", "victimChild:OnStart",
                                       "destroyer:OnUpdate", "victimChild:OnDisable", "victimChild:OnDestroy",
                                       "victim:OnDisable", "victim:OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(harness.scene().Find("B"), nullptr);
    EXPECT_EQ(harness.scene().Find("BChild"), nullptr);
}

TEST_F(LifecycleTest, ADestroyedComponentIsGoneForQueriesInTheSameFrameAndGetsNoMoreTicks) {
    auto* go = harness.Create("Object");
    auto* probe = Probe(go, "p");
    Engine::Ref<HookProbe> ref(probe);
    harness.Step();
    journal().clear();
    Engine::Object::Destroy(probe);
    EXPECT_THAT(journal(), ElementsAre("p:OnDisable", "p:OnDestroy"));
    EXPECT_EQ(go->GetComponent<HookProbe>(), nullptr);
    EXPECT_FALSE(ref);
    // A Ref to a destroyed object throws when used, where the raw pointer would give no warning.
    EXPECT_THROW((void)ref->label, Engine::NullReferenceError);
    // This must come before the next step: the raw pointer is still valid only because memory is
    // kept until the frame ends.
    Engine::Object::Destroy(probe);  // a second destroy is harmless
    journal().clear();
    harness.Step(3);
    EXPECT_TRUE(journal().empty());
}

// The live count is what a long session's leak check reads: it must follow memory, not Destroy calls.
TEST_F(LifecycleTest, TheLiveCountFollowsMemoryUntilTheEndOfTheFrameThatDestroys) {
    // The harness may already own objects, so the test counts from here rather than from zero.
    const std::size_t before = Engine::Object::LiveCount();
    auto* parent = harness.Create("Parent");
    Probe(harness.Create("Child", parent->transform()), "child");
    const std::size_t perTree = 5;  // two objects, their transforms and the probe
    EXPECT_EQ(Engine::Object::LiveCount(), before + perTree);
    Engine::Object::Instantiate(*parent);
    EXPECT_EQ(Engine::Object::LiveCount(), before + 2 * perTree);

    Engine::Object::Destroy(parent);
    EXPECT_EQ(Engine::Object::LiveCount(), before + 2 * perTree) << "memory goes at the end of the frame";
    harness.Step();
    // The copy's five objects remain, and only the destroyed tree has been freed.
    EXPECT_EQ(Engine::Object::LiveCount(), before + perTree);
}

TEST_F(LifecycleTest, DestroyingAHierarchySpreadOverTwoScenesFreesEveryPart) {
    const std::size_t before = Engine::Object::LiveCount();
    auto* root = harness.Create("Overlay");
    Engine::SceneManager::DontDestroyOnLoad(*root);
    // Created after its parent moved to the scene that survives loading, so parent and child can
    // belong to different scenes. Destroying the root must still free both.
    Probe(harness.Create("MadeAfterTheMove", root->transform()), "child");
    Engine::Object::Destroy(root);
    harness.Step();
    EXPECT_EQ(Engine::Object::LiveCount(), before);
    EXPECT_EQ(harness.scene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ExecutionOrderDecidesEachPhaseAcrossTypesThenCreationOrder) {
    auto* go = harness.Create("Object");
    // Added in an order that differs from the expected one. The two plain probes share an order
    // value, so between them the earlier one goes first.
    Probe<LateProbe>(go, "late");
    Probe(go, "plain1");
    Probe<EarlyProbe>(go, "early");
    Probe(go, "plain2");
    journal().clear();
    harness.Step(1, 0.001);
    EXPECT_THAT(journal(),
                ElementsAre("early:OnStart", "plain1:OnStart", "plain2:OnStart", "late:OnStart",
                            "early:OnUpdate", "plain1:OnUpdate", "plain2:OnUpdate", "late:OnUpdate"));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsTicksButNotItsSiblings) {
    auto* go = harness.Create("Object");
    auto* a = Probe(go, "a");
    Probe(go, "b");
    harness.Step();
    journal().clear();
    a->enabled(false);
    harness.Step(1, 0.001);
    EXPECT_THAT(journal(), ElementsAre("a:OnDisable", "b:OnUpdate"));
}

class Thrower : public HookProbe {
    ENGINE_COMPONENT(Thrower)
public:
    static void Describe(Engine::TypeBuilder<Thrower>& type) {
        // Ticks before the plain probe, so "after" shows that the frame carried on past the
        // exception.
        type.Name("Test.Thrower").Base<HookProbe>().Order(-10);
    }
    void OnUpdate() override {
        // An empty Ref throws when it is dereferenced, which gives the hook a real failure.
        Engine::Ref<Engine::GameObject> missing;
        (void)missing->name();
    }
};
ENGINE_DEFINE_COMPONENT(Thrower)

TEST_F(LifecycleTest, AHookThatThrowsIsLoggedWithObjectComponentAndHookAndTheFrameGoesOn) {
    auto* go = harness.Create("Broken");
    Probe<Thrower>(go, "thrower");
    Probe(go, "after");
    harness.Step(1, 0.001);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error, "OnUpdate of Test.Thrower on 'Broken' failed"), 1);
    EXPECT_THAT(journal(), ::testing::Contains("after:OnUpdate"));
}

TEST_F(LifecycleTest, PauseAndFocusHooksReachActiveComponents) {
    auto* go = harness.Create("Object");
    Probe(go, "on");
    auto* off = harness.Create("Off");
    Probe(off, "off");
    off->SetActive(false);
    // Drops the setup lines, including the OnDisable from switching "Off" off.
    journal().clear();
    harness.runtime().SendApplicationPause(true);
    harness.runtime().SendApplicationFocus(false);
    EXPECT_THAT(journal(), ElementsAre("on:OnApplicationPause(true)", "on:OnApplicationFocus(false)"));
}

}  // namespace
