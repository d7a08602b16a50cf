#include <gtest/gtest.h>

#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

// Remembers the values its switch method was called with.
class SwitchProbe : public Engine::Component {
    ENGINE_COMPONENT(SwitchProbe)
public:
    static void Describe(Engine::TypeBuilder<SwitchProbe>& type) {
        type.Name("Test.SwitchProbe").Method("Switch", &SwitchProbe::Switch);
    }
    void Switch(bool on) { calls.push_back(on); }
    std::vector<bool> calls;
};
ENGINE_DEFINE_COMPONENT(SwitchProbe)

// A toggle and a button from scene data, both bound to a method that takes a bool and given none.
constexpr const char* scene = R"({"objects": [
  {"name": "Probe", "components": [{"type": "Test.SwitchProbe"}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Sound", "transform": {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [80, 80]},
     "components": [{"type": "Image"}, {"type": "Toggle", "fields": {"isOn": true,
       "onValueChanged": [{"target": "Probe:Test.SwitchProbe", "method": "Switch"}]}}]},
    {"name": "Mute", "transform": {"type": "RectTransform", "anchoredPosition": [400, 0], "sizeDelta": [80, 80]},
     "components": [{"type": "Image"}, {"type": "Button", "fields": {
       "onClick": [{"target": "Probe:Test.SwitchProbe", "method": "Switch"}]}}]}]}]})";

TEST(ToggleTest, ASceneActionWithoutAnArgumentReceivesTheToggleValue) {
    Engine::TypeRegistry::Register<SwitchProbe>();
    Testing::UiTestScene ui;
    ui.harness().LoadScene(scene);
    ui.harness().Step();
    auto* probe = ui.harness().scene().Find("Probe")->GetComponent<SwitchProbe>();

    ui.Click(Testing::UiTestScene::Screen({0, 0}));
    ui.Click(Testing::UiTestScene::Screen({0, 0}));
    EXPECT_EQ(probe->calls, (std::vector<bool>{false, true})) << "the toggle's new value, each time";

    // A button has no value to give: the entry is refused with a line instead of a crash.
    ui.Click(Testing::UiTestScene::Screen({400, 0}));
    EXPECT_EQ(probe->calls.size(), 2u);
    EXPECT_TRUE(
        ui.harness().log().Contains("action 'Switch' of Test.SwitchProbe on 'Probe' needs an argument"));
}

}  // namespace
