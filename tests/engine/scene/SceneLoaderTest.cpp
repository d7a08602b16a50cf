/*
 * Loads scenes and prefabs from JSON text and checks the objects they produce or the errors they
 * report. Sampler, a component with a field of each kind, is registered before the tests that need
 * it, and HookProbe records calls and holds references. One fixture loads a good scene, a
 * parameterized one runs broken documents against a scene that must survive them, and another
 * covers prefabs loaded as resources. Fixtures that use their own asset folder redirect the static
 * asset root and restore it in TearDown, since later tests depend on it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Color.h"
#include "engine/core/ColorCodec.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Transform.h"
#include "engine/reflect/SceneLoadError.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ActionList.h"
#include "engine/scene/ActionListCodec.h"
#include "engine/scene/AssetCodec.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/HookProbe.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/TempFolder.h"

namespace loader_test {
// Declared ahead of the unnamed namespace because EnumNames cannot be specialized inside it, and
// the specialization must exist before Sampler describes a Mood field.
enum class Mood { Calm, Angry };
}

template <>
struct Engine::EnumNames<loader_test::Mood> {
    using Mood = loader_test::Mood;
    // These strings are the spellings a scene file uses. Text outside the list, such as "Sleepy",
    // stops the load.
    static constexpr std::array entries{EnumEntry<Mood>{Mood::Calm, "Calm"},
                                        EnumEntry<Mood>{Mood::Angry, "Angry"}};
};

namespace {

using loader_test::Mood;
using Testing::HookProbe;

// Fields of every kind, for loader tests.
struct Stats {
    int hits = 0;
    std::string tag;
    // The type name given here also appears in errors, as in "unknown field of Test.Stats".
    static void Describe(Engine::TypeBuilder<Stats>& type) {
        type.Name("Test.Stats").Field("hits", &Stats::hits).Field("tag", &Stats::tag);
    }
};

class Sampler : public Engine::Component {
    ENGINE_COMPONENT(Sampler)
public:
    // The names listed here are the keys allowed under "fields" in a scene file, so renaming one
    // breaks the scenes that use it. An unlisted key such as "speeed" stops the load.
    static void Describe(Engine::TypeBuilder<Sampler>& type) {
        type.Name("Test.Sampler")
            .Field("flag", &Sampler::flag)
            .Field("count", &Sampler::count)
            .Field("speed", &Sampler::speed)
            .Field("title", &Sampler::title)
            .Field("offset", &Sampler::offset)
            .Field("tint", &Sampler::tint)
            .Field("mood", &Sampler::mood)
            .Field("stats", &Sampler::stats)
            .Field("probes", &Sampler::probes)
            .Field("onClick", &Sampler::onClick)
            .Field("prefab", &Sampler::prefab);
    }
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string title;
    Engine::Vector3 offset{0};
    Engine::Color tint;
    Mood mood = Mood::Calm;
    std::vector<Stats> stats;
    // Written as object paths, with an optional component type after a colon, as in
    // "Canvas/Menu/Deep:Test.HookProbe".
    std::vector<Engine::Ref<HookProbe>> probes;
    // Each entry names a target object and a method, with an argument where the method takes one.
    Engine::ActionList onClick;
    // Written as a path relative to the assets folder. Paths that lead out of the folder are
    // refused.
    std::shared_ptr<Engine::Prefab> prefab;
};
ENGINE_DEFINE_COMPONENT(Sampler)

constexpr const char* goodScene = R"({"objects": [
  {"name": "Canvas", "layer": 5, "transform": {"localPosition": [1, 2, 3]},
   "components": [{"type": "Test.Sampler", "fields": {
       "flag": true, "count": 3, "speed": 2.5, "title": "hi", "offset": [0, 1, 0], "tint": "#FF000080",
       "mood": "Angry", "stats": [{"hits": 2, "tag": "x"}],
       "probes": ["Canvas/Menu", "Canvas/Menu/Deep:Test.HookProbe"],
       "onClick": [{"target": "Canvas/Menu", "method": "Ping"}, {"target": "Canvas/Menu", "method": "SetActive", "argument": false}]}}],
   "children": [{"name": "Menu", "components": [{"type": "Test.HookProbe", "fields": {"label": "menu"}}],
                 "children": [{"name": "Deep", "active": false,
                               "components": [{"type": "Test.HookProbe", "fields": {"label": "deep", "target": "Canvas"}}]}]}]}]})";

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::TypeRegistry::Register<Sampler>();
        // The journal is static, so entries from earlier tests would otherwise mix with this
        // test's calls.
        HookProbe::Journal().clear();
    }
    Testing::SceneHarness harness;
};

// The probes on Canvas point at Menu and Deep, which come later in the file as its children, so
// those references cannot be resolved while the fields of Canvas are being read.
TEST_F(SceneLoaderTest, LoadsEveryFieldKindAndResolvesReferencesAfterTheWholeFile) {
    harness.LoadScene(goodScene);
    auto* canvas = harness.scene().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->layer(), 5);
    EXPECT_FLOAT_EQ(canvas->transform()->localPosition().y, 2.0f);
    auto* s = canvas->GetComponent<Sampler>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->count, 3);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->title, "hi");
    EXPECT_FLOAT_EQ(s->offset.y, 1.0f);
    EXPECT_FLOAT_EQ(s->tint.r, 1.0f);
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(s->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(s->mood, Mood::Angry);
    ASSERT_EQ(s->stats.size(), 1u);
    EXPECT_EQ(s->stats[0].tag, "x");
    ASSERT_EQ(s->probes.size(), 2u);
    EXPECT_EQ(s->probes[0]->label, "menu");
    // Deep is inactive in the file, so this also shows that references reach inactive objects.
    EXPECT_EQ(s->probes[1]->label, "deep");
    EXPECT_EQ(s->probes[1]->target.Get(), canvas);

    // The actions run in list order: Ping first, then SetActive with false. Switching Menu off
    // calls its OnDisable, which is why that is the last journal entry.
    s->onClick.Invoke();
    EXPECT_EQ(HookProbe::Journal().back(), "menu:OnDisable");
    EXPECT_NE(std::find(HookProbe::Journal().begin(), HookProbe::Journal().end(), "menu:Ping"),
              HookProbe::Journal().end());
    EXPECT_FALSE(harness.scene().Find("Menu")->activeSelf());
}

struct BrokenCase {
    const char* what;
    // Only a pointer is kept, so the text must live until the case has run.
    const char* json;
    std::vector<const char*> fragments;  // each must appear in the one message
    const char* prefab = R"({"kind": "prefab", "object": {"name": "Thing"}})";  // prefabs/Thing.json
};

// A chain of objects each holding the next as its only child, `depth` deep.
std::string ChildChain(int depth) {
    // The first loop leaves each object open and the second closes them all. A depth of 1 gives
    // {"name": "Top", "children": [{"name": "Level"}]}, and a depth of 0 gives Top alone. Loops
    // rather than recursion keep a very deep chain from using up the stack here.
    std::string text = R"({"name": "Top")";
    for (int level = 0; level < depth; ++level) text += R"(, "children": [{"name": "Level")";
    for (int level = 0; level < depth; ++level) text += "}]";
    return text + "}";
}
// Kept in namespace-scope strings because the cases below hold only the pointers from c_str().
const std::string deepScene = R"({"objects": [)" + ChildChain(20000) + "]}";
// 200 children are enough to pass a limit of 256, because each one opens both an array and an
// object: 2 + 2 x 200 = 402 nested levels.
const std::string deepPrefab = R"({"kind": "prefab", "object": )" + ChildChain(200) + "}";

// Assets come from a folder of the test's own that holds the case's prefab.
class BrokenSceneTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    void SetUp() override {
        Engine::TypeRegistry::Register<Sampler>();
        std::filesystem::create_directories(assets / "prefabs");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a load reads it.
        std::ofstream(assets / "prefabs" / "Thing.json") << GetParam().prefab;
        Engine::AssetDatabase::SetRoot(assets.path());
    }
    void TearDown() override {
        // Runs before the folder member is destroyed, so the root does not stay on a folder that
        // belongs to a finished test.
        Engine::AssetDatabase::SetRoot(std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "assets");
    }

    Testing::TempFolder assets{"assets"};
};

TEST_P(BrokenSceneTest, StopsWithOneMessageNamingFileObjectAndField) {
    Testing::SceneHarness harness;
    // Gives the failing load a running scene that it must leave untouched.
    harness.LoadScene(R"({"objects": [{"name": "Keep"}]})");
    const BrokenCase& c = GetParam();
    try {
        // The second argument is the name that error messages use for this text, since it does not
        // come from a file.
        harness.runtime().Scenes().LoadSceneFromText(c.json, "broken.json");
        // FAIL returns from the test, so a load that wrongly succeeds does not go on to the checks
        // below.
        FAIL() << "expected the load to stop: " << c.what;
    } catch (const Engine::SceneLoadError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("broken.json"), std::string::npos) << message;
        // Each fragment is looked for in the same message, so one error has to carry the place and
        // the reason together.
        for (const char* fragment : c.fragments)
            EXPECT_NE(message.find(fragment), std::string::npos) << message;
    }
    // Some faults, such as a dangling reference, can be known only once the whole file has been
    // read, so the old scene must not be given up before then.
    EXPECT_NE(harness.scene().Find("Keep"), nullptr) << "the running scene stays as it was";
}

// Expected places follow fixed forms: object names joined with slashes, as in 'A/B', and list
// entries with an index, as in 'stats[1].hitz'. Misspelt keys are errors rather than ignored at
// each level, from the document down to records and actions. A fault inside a prefab names the
// prefab's file as well as the scene's. A prefab instance is named after the prefab's root,
// 'Thing', unless the instance gives its own name, as 'A/Door' does.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"bad JSON", R"({"objects": [)", {"not valid JSON"}},
        BrokenCase{
            "unknown type",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
            {"object 'A/B'", "unknown component type 'Nope'"}},
        BrokenCase{
            "unknown field",
            R"({"objects": [{"name": "A", "components": [{"type": "Test.Sampler", "fields": {"speeed": 1}}]}]})",
            {"object 'A'", "field 'speeed'", "unknown field"}},
        BrokenCase{
            "wrong kind",
            R"({"objects": [{"name": "A", "components": [{"type": "Test.Sampler", "fields": {"count": "three"}}]}]})",
            {"object 'A'", "field 'count'", "expected an int"}},
        BrokenCase{
            "dangling reference",
            R"({"objects": [{"name": "A", "components": [{"type": "Test.Sampler", "fields": {"probes": ["A/Gone"]}}]}]})",
            {"object 'A'", "field 'probes[0]'", "'A/Gone'"}},
        BrokenCase{
            "missing asset",
            R"({"objects": [{"name": "A", "components": [{"type": "Test.Sampler", "fields": {"prefab": "prefabs/missing.json"}}]}]})",
            {"object 'A'", "field 'prefab'", "prefabs/missing.json", "not found"}},
        BrokenCase{
            "unknown method",
            R"({"objects": [{"name": "A", "components": [{"type": "Test.Sampler", "fields": {"onClick": [{"target": "A", "method": "Fly"}]}}]}]})",
            {"object 'A'", "field 'onClick[0]'", "'Fly'"}},
        BrokenCase{
            "bad enum",
            R"({"objects": [{"name": "A", "components": [{"type": "Test.Sampler", "fields": {"mood": "Sleepy"}}]}]})",
            {"field 'mood'", "Sleepy"}},
        BrokenCase{"unknown key",
                   R"({"objects": [{"name": "A", "colour": 1}]})",
                   {"object 'A'", "unknown key 'colour'"}},
        BrokenCase{"unknown key of a child",
                   R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": 1}]}]})",
                   {"object 'A/B'", "unknown key 'colour'"}},
        BrokenCase{"unknown key of a document", R"({"objcts": [{"name": "A"}]})", {"unknown key 'objcts'"}},
        BrokenCase{
            "misspelt fields of a component",
            R"({"objects": [{"name": "A", "components": [{"type": "Test.Sampler", "feilds": {"count": 1}}]}]})",
            {"object 'A'", "unknown key 'feilds' of component Test.Sampler"}},
        BrokenCase{"unknown key of a transform",
                   R"({"objects": [{"name": "A", "transform": {"localPositon": [0, 1, 0]}}]})",
                   {"object 'A'", "field 'localPositon'", "unknown field of Transform"}},
        BrokenCase{
            "unknown key of a record",
            R"({"objects": [{"name": "A", "components": [{"type": "Test.Sampler", "fields": {"stats": [{"hits": 1}, {"hitz": 2}]}}]}]})",
            {"object 'A'", "field 'stats[1].hitz'", "unknown field of Test.Stats"}},
        BrokenCase{
            "unknown key of an action",
            R"({"objects": [{"name": "A", "components": [{"type": "Test.Sampler", "fields": {"onClick": [{"target": "A", "method": "Ping", "arg": 1}]}}]}]})",
            {"object 'A'", "field 'onClick[0]'", "unknown action key 'arg'"}},
        BrokenCase{
            "unknown key of a prefab document",
            R"({"objects": [{"name": "A", "components": [{"type": "Test.Sampler", "fields": {"prefab": "prefabs/Thing.json"}}]}]})",
            {"object 'A'", "field 'prefab'", "prefabs/Thing.json", "unknown key 'objct'"},
            R"({"kind": "prefab", "objct": {"name": "Thing"}})"},
        BrokenCase{
            "unknown key inside a prefab",
            R"({"objects": [{"prefab": "prefabs/Thing.json"}]})",
            {"prefabs/Thing.json: object 'Thing/Inner'", "unknown key 'colour'"},
            R"({"kind": "prefab", "object": {"name": "Thing", "children": [{"name": "Inner", "colour": 1}]}})"},
        BrokenCase{
            "unknown key of a prefab instance",
            R"({"objects": [{"name": "A", "children": [{"prefab": "prefabs/Thing.json", "name": "Door", "colour": 1}]}]})",
            {"object 'A/Door'", "unknown key 'colour'"}},
        BrokenCase{
            "transform type of a prefab instance",
            R"({"objects": [{"prefab": "prefabs/Thing.json", "transform": {"type": "RectTransform"}}]})",
            {"object 'Thing'", "transform \"type\" \"RectTransform\"", "Transform"}},
        BrokenCase{
            "nested deeper than the loader goes", deepScene.c_str(), {"nested more than 256 levels deep"}},
        BrokenCase{"a prefab nested deeper than the loader goes",
                   R"({"objects": [{"prefab": "prefabs/Thing.json"}]})",
                   {"prefabs/Thing.json: nested more than 256 levels deep"},
                   deepPrefab.c_str()},
        BrokenCase{
            "escaping asset path",
            R"({"objects": [{"name": "A", "components": [{"type": "Test.Sampler", "fields": {"prefab": "../../etc/passwd"}}]}]})",
            {"field 'prefab'", "not a path inside the assets folder"}}));

// The document, its list and Top open 3 levels and each child adds 2, so 120 children reach 3 + 2
// x 120 = 243, just under the limit of 256.
TEST(SceneNestingTest, ObjectsNestedWithinTheLimitLoadWhole) {
    Testing::SceneHarness harness;
    harness.LoadScene(R"({"objects": [)" + ChildChain(120) + "]}");
    const Engine::Transform* level = harness.scene().Find("Top")->transform();
    int depth = 0;
    // Follows the first child down until there is none, counting one step per child, so Top itself
    // is not counted.
    for (; level->childCount() > 0; level = level->GetChild(0)) ++depth;
    EXPECT_EQ(depth, 120);
}

// Resources come from a folder of the test's own.
class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(assets / "resources");
        Engine::AssetDatabase::SetRoot(assets.path());
    }
    void TearDown() override {
        Engine::AssetDatabase::SetRoot(std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "assets");
    }
    // Takes the same short name as Resources::Load: "Thing" is written to resources/Thing.json.
    void WriteResource(const std::string& name, const char* json) {
        std::ofstream(assets / "resources" / (name + ".json")) << json;
    }

    Testing::SceneHarness harness;
    Testing::TempFolder assets{"assets"};
};

TEST_F(PrefabTest, PrefabFilesLoadOnceAndInstantiateWithTheirInternalReferences) {
    WriteResource("Thing", R"({"kind": "prefab", "object":
        {"name": "Thing", "components": [{"type": "Test.HookProbe", "fields": {"label": "thing", "target": "Thing/Child"}}],
         "children": [{"name": "Child"}]}})");
    auto prefab = Engine::Resources::Load("Thing");
    ASSERT_NE(prefab, nullptr);
    // The same pointer comes back, so the file becomes one shared prefab however often it is asked
    // for.
    EXPECT_EQ(Engine::Resources::Load("Thing"), prefab);
    // A name that climbs out of the resources folder gives null, as a missing file does, and
    // neither throws.
    EXPECT_EQ(Engine::Resources::Load("../Thing"), nullptr);
    EXPECT_EQ(Engine::Resources::Load("Missing"), nullptr);
    // Two copies are made from one template, so each probe must point at the child of its own copy
    // and not at the template's or the other's.
    auto* a = Engine::Object::Instantiate(*prefab->Root());
    auto* b = Engine::Object::Instantiate(*prefab->Root());
    EXPECT_EQ(a->GetComponent<HookProbe>()->target.Get(), a->transform()->Find("Child")->gameObject());
    EXPECT_EQ(b->GetComponent<HookProbe>()->target.Get(), b->transform()->Find("Child")->gameObject());
}

// Unlike a scene load, which throws, a resource that cannot be read gives null and logs a warning,
// so callers have to check the result.
TEST_F(PrefabTest, ABrokenResourceIsNothingAndOneWarningNamingFileObjectAndKey) {
    WriteResource(
        "Broken",
        R"({"kind": "prefab", "object": {"name": "Broken", "children": [{"name": "Inner", "colour": 1}]}})");
    EXPECT_EQ(Engine::Resources::Load("Broken"), nullptr);
    // Counts the warnings overall and then those with the expected text. Both being 1 means the
    // right warning was logged and no other.
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Warning), 1);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Warning,
                                  "resources/Broken.json: object 'Broken/Inner': unknown key 'colour'"),
              1);
}

}  // namespace
