/*
 * Checks that a dump of a live object tree is itself valid scene input. One harness loads a scene
 * and dumps its root, a second loads that dump, and dumping again must give equal JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/Inspector.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/HookProbe.h"
#include "tests/support/SceneHarness.h"

namespace {

TEST(InspectorTest, ADumpLoadsBackIntoAnEqualHierarchy) {
    Testing::SceneHarness harness;
    harness.LoadScene(R"({"objects": [{"name": "Root", "layer": 3, "transform": {"localPosition": [1, 2, 3]},
        "components": [{"type": "Test.HookProbe", "fields": {"label": "r", "target": "Root/Child"}}],
        "children": [{"name": "Child", "active": false}]}]})");
    const nlohmann::json dump = Engine::Inspector::Dump(*harness.scene().Find("Root"));
    EXPECT_EQ(dump["components"][0]["fields"]["target"], "Root/Child");
    EXPECT_EQ(dump["children"][0]["active"], false);

    Testing::SceneHarness other;
    // A dump describes one object, so it is wrapped as the single entry of an objects list to form
    // a scene document.
    other.LoadScene(nlohmann::json({{"objects", nlohmann::json::array({dump})}}).dump());
    EXPECT_EQ(Engine::Inspector::Dump(*other.scene().Find("Root")), dump);
}

}  // namespace
