/*
 * Loads small JSON scenes through SceneHarness under a chosen RuntimePlatform and checks which
 * targets a PlatformActivation component switches on, and which platform names it accepts. The
 * platform is set through Application before LoadScene, because the switch is expected during the
 * load. Both that setting and the HookProbe journal outlive a scene, so the fixture puts the
 * platform back to Linux after each test and the loop clears the journal before each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/system/Application.h"
#include "engine/system/PlatformActivation.h"
#include "tests/support/HookProbe.h"
#include "tests/support/SceneHarness.h"

namespace Engine {
namespace {

using Testing::HookProbe;

// A phone-only object kept inactive in the file, and the gate that owns it.
constexpr const char* phoneScene = R"({"objects": [
  {"name": "Menu", "components": [{"type": "PlatformActivation",
     "fields": {"platforms": ["Android", "iOS"], "targets": ["Menu/PhoneOnly"]}}],
   "children": [{"name": "PhoneOnly", "active": false,
                 "components": [{"type": "Test.HookProbe", "fields": {"label": "phone"}}]}]}]})";

class PlatformActivationTest : public ::testing::Test {
protected:
    void TearDown() override { Application::platform(RuntimePlatform::Linux); }
};

TEST_F(PlatformActivationTest, ListedPlatformsSwitchTheTargetsOnAtLoadOthersNeverRunTheirHooks) {
    const struct {
        RuntimePlatform platform;
        bool active;
    } cases[] = {{RuntimePlatform::Android, true},
                 {RuntimePlatform::iOS, true},
                 {RuntimePlatform::Linux, false},
                 {RuntimePlatform::Windows, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Application::PlatformName(c.platform)));
        HookProbe::Journal().clear();
        Application::platform(c.platform);
        Testing::SceneHarness harness;
        harness.LoadScene(phoneScene);
        harness.Step();
        EXPECT_EQ(harness.scene().Find("Menu")->transform()->Find("PhoneOnly")->gameObject()->activeSelf(),
                  c.active);
        // The whole journal is compared, so order counts and a stray hook fails the case. The
        // single Step accounts for one OnUpdate after OnStart; an unlisted platform must leave no
        // entry, not even OnCreate.
        const std::vector<std::string> expected =
            c.active ? std::vector<std::string>{"phone:OnCreate", "phone:OnEnable", "phone:OnStart",
                                                "phone:OnUpdate"}
                     : std::vector<std::string>{};
        EXPECT_EQ(HookProbe::Journal(), expected);
    }
}

TEST_F(PlatformActivationTest, ReadsPlatformNamesAndRefusesUnknownOnes) {
    Testing::SceneHarness harness;
    harness.LoadScene(R"({"objects": [{"name": "Gate", "components": [{"type": "PlatformActivation",
        "fields": {"platforms": ["Linux", "Windows", "macOS", "Android", "iOS"]}}]}]})");
    const auto* gate = harness.scene().Find("Gate")->GetComponent<PlatformActivation>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->platforms.size(), 5u);
    // All five names are listed, so the answer does not hang on which of these platforms is
    // current.
    EXPECT_TRUE(gate->Applies());
    EXPECT_THROW(
        harness.LoadScene(R"({"objects": [{"name": "Gate", "components": [{"type": "PlatformActivation",
        "fields": {"platforms": ["Symbian"]}}]}]})"),
        std::exception);
}

}  // namespace
}  // namespace Engine
