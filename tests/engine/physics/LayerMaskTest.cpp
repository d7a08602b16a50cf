/*
 * Checks how layer names load from a JSON settings file, how they convert to layer numbers and bit
 * masks, and what remains when the file is faulty. The names are state shared by the whole
 * process, so tests load the settings they need and the fixture puts the project's back
 * afterwards. A failed load must leave just the built-in layers and log a single error naming the
 * file and the reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/support/TempFolder.h"

namespace {

const std::filesystem::path projectSettings =
    std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "assets/config/layers.json";

// Every test leaves the project's own layer names in place for the rest of the suite.
class LayerSettings : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a broken test does not pass its layer names on to the
    // next one.
    void TearDown() override { Engine::LayerMask::LoadSettings(projectSettings); }

    std::filesystem::path Write(const std::string& text) {
        const auto file = folder_ / "layers.json";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(file) << text;
        return file;
    }

    static void ExpectOnlyBuiltInLayers() {
        EXPECT_EQ(Engine::LayerMask::NameToLayer("Default"), 0);
        EXPECT_EQ(Engine::LayerMask::NameToLayer("Ignore Raycast"), 2);
        EXPECT_EQ(Engine::LayerMask::NameToLayer("UI"), 5);
        // A name from the project's file must be gone; -1 is the answer for an unknown name.
        EXPECT_EQ(Engine::LayerMask::NameToLayer("Interactable"), -1);
    }

    Engine::LogCapture log;

private:
    Testing::TempFolder folder_{"layer-settings"};
};

TEST_F(LayerSettings, ProjectFileNamesTheGameLayers) {
    ASSERT_TRUE(Engine::LayerMask::LoadSettings(projectSettings));
    EXPECT_EQ(Engine::LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("Ignore Raycast"), Engine::LayerMask::ignoreRaycastLayer);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("Interactable"), 8);
    EXPECT_EQ(Engine::LayerMask::LayerToName(8), "Interactable");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(LayerSettings, NamesAndMasksRoundTrip) {
    // A name's place in the list is its layer number. Empty strings hold the place of unnamed
    // layers, so "Pickups" is 8 and "Top" is 31, the last one.
    ASSERT_TRUE(
        Engine::LayerMask::LoadSettings(Write(R"({"layers": ["Default", "TransparentFX", "Ignore Raycast", "",
        "Water", "UI", "", "", "Pickups", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
        "", "", "", "Top"]})")));

    EXPECT_EQ(Engine::LayerMask::NameToLayer("Pickups"), 8);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("Top"), 31);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("pickups"), -1) << "names are case-sensitive";
    EXPECT_EQ(Engine::LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    EXPECT_EQ(Engine::LayerMask::LayerToName(3), "");
    // Numbers outside 0 to 31 give an empty name, just as an unnamed layer does.
    EXPECT_EQ(Engine::LayerMask::LayerToName(32), "");
    EXPECT_EQ(Engine::LayerMask::LayerToName(-1), "");

    // A mask has one bit for each layer: 1 for layer 0 and 256 for layer 8 make 257.
    EXPECT_EQ(Engine::LayerMask::GetMask("Default", "Pickups"), (1 << 0) | (1 << 8));
    // Layer 31 falls on the sign bit of an int, so the comparison is made unsigned.
    EXPECT_EQ(static_cast<unsigned>(Engine::LayerMask::GetMask("Top")), 1u << 31);
    // Has to come before the next call, which logs a warning on purpose.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
    // An unknown name adds no bit and leaves the bits of the other names as they are.
    EXPECT_EQ(Engine::LayerMask::GetMask("Pickups", "Nowhere"), 1 << 8);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Nowhere"), 1);
}

TEST_F(LayerSettings, DefaultRaycastMaskIsEverythingButIgnoreRaycast) {
    for (int layer = 0; layer < Engine::LayerMask::layerCount; ++layer) {
        // Shifts an unsigned 1, since layer 31 would reach the sign bit of an int.
        const bool included =
            (static_cast<unsigned>(Engine::Physics::DefaultRaycastLayers) & (1u << layer)) != 0;
        EXPECT_EQ(included, layer != Engine::LayerMask::NameToLayer("Ignore Raycast")) << "layer " << layer;
    }
}

// One faulty settings file and a piece of the error text it must cause.
struct BrokenSettings {
    const char* name;
    const char* text;  // null: no file at all
    const char* reason;
};

// Lets GoogleTest print the case's name in place of its raw bytes.
std::ostream& operator<<(std::ostream& out, const BrokenSettings& broken) {
    return out << broken.name;
}

class BrokenLayerSettings : public LayerSettings, public ::testing::WithParamInterface<BrokenSettings> {};

TEST_P(BrokenLayerSettings, OneErrorAndOnlyTheBuiltInLayers) {
    const BrokenSettings& broken = GetParam();
    // Starts from a good load, so that "Interactable" is known and the failed load has something
    // to clear.
    ASSERT_TRUE(Engine::LayerMask::LoadSettings(projectSettings));
    const auto file = broken.text ? Write(broken.text) : std::filesystem::path("/nonexistent/layers.json");

    EXPECT_FALSE(Engine::LayerMask::LoadSettings(file));

    ExpectOnlyBuiltInLayers();
    // With exactly one error in the log, the next two counts must both match that same line, so it
    // carries the file and the reason together.
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, file.string()), 1) << "names the file";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, broken.reason), 1) << log.Lines().back().text;
}

// Layers are counted from 0 in the messages, so the second "Pickups" is layer 9. Repeated empty
// names are no fault, as they only mark unnamed layers. The case names become part of the test
// names and so hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    LayerMask, BrokenLayerSettings,
    ::testing::Values(
        BrokenSettings{"Missing", nullptr, "cannot open"},
        BrokenSettings{"NotJson", "{\"layers\": [", "not valid JSON"},
        BrokenSettings{"NoLayerList", R"({"names": []})", "\"layers\" array"},
        BrokenSettings{"NotAString", R"({"layers": ["Default", "TransparentFX", "Ignore Raycast", 3]})",
                       "layer 3 is not a string"},
        BrokenSettings{"RenamedBuiltIn", R"({"layers": ["Default", "TransparentFX", "Pickups"]})",
                       "layer 2 is built in"},
        BrokenSettings{"BuiltInLeftOut", R"({"layers": ["Default"]})",
                       "built-in layer \"TransparentFX\" is missing"},
        BrokenSettings{"RepeatedName",
                       R"({"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
                           "Pickups", "Pickups"]})",
                       "layer 9 repeats"},
        BrokenSettings{"TooManyLayers",
                       R"({"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
            "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""]})",
                       "more than 32"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
