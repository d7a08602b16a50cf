/*
 * Checks the two analytics writers against real files in a temporary folder and reads the results
 * back as parsed JSON. Both tests log events through a writer, then look at the file or at the
 * captured log. The files are read while the writers are still alive, so an event has to be on
 * disk by the time its call returns.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "sdk/analytics/JsonLinesBackendAnalytics.h"
#include "sdk/analytics/JsonLinesEngineAnalytics.h"
#include "tests/sdk/PlatformTestFolder.h"

namespace Platform {
namespace {

// A missing file gives an empty list. A blank or broken line makes parse throw, which fails the
// calling test, so reading through here also proves one JSON value per line.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(JsonLinesAnalyticsTest, EachEventIsOneJsonObjectAppendedToItsFile) {
    Testing::PlatformTestFolder folder;
    // The newline matters: without it the first appended event would join this line and the parse
    // would throw.
    Testing::PlatformTestFolder::Write(folder / JsonLinesEngineAnalytics::fileName, R"({"event": "earlier"})"
                                                                                    "\n");
    JsonLinesEngineAnalytics engine(folder.path());
    engine.GameStart({{"theme", 3}});
    engine.GameOver("", {});
    engine.CustomEvent("Revived", {{"score", 1234}});
    engine.AdSkip(true, AdvertisingNetwork::AppLovin);
    JsonLinesBackendAnalytics backend(folder.path());
    backend.LogEvent("GameStart", {{"theme", "3"}});
    backend.LogEvent("GameEnd");

    const auto engineLines = Lines(folder / JsonLinesEngineAnalytics::fileName);
    ASSERT_EQ(engineLines.size(), 5u);
    EXPECT_EQ(engineLines[0]["event"], "earlier") << "earlier lines stay";
    EXPECT_EQ(engineLines[1]["event"], "game_start");
    EXPECT_EQ(engineLines[1]["data"]["theme"], 3);
    EXPECT_TRUE(engineLines[1]["time"].is_number_integer());
    EXPECT_EQ(engineLines[2]["event"], "game_over");
    EXPECT_EQ(engineLines[2]["data"], nlohmann::json::object()) << "no level name, no data";
    EXPECT_EQ(engineLines[3]["data"]["score"], 1234);
    EXPECT_EQ(engineLines[4]["data"], (nlohmann::json{{"rewarded", true}, {"network", "AppLovin"}}));

    const auto backendLines = Lines(folder / JsonLinesBackendAnalytics::fileName);
    ASSERT_EQ(backendLines.size(), 2u);
    EXPECT_EQ(backendLines[0]["event"], "GameStart");
    EXPECT_EQ(backendLines[0]["parameters"]["theme"], "3");
    EXPECT_EQ(backendLines[1]["parameters"], nlohmann::json::object());
}

TEST(JsonLinesAnalyticsTest, AnUnwritableFileIsLoggedOnceAndEventsAreDropped) {
    Testing::PlatformTestFolder folder;
    // Created before the backend, so an error logged as early as its constructor is counted too.
    Engine::LogCapture log;
    JsonLinesBackendAnalytics backend(folder / "missing-folder");
    backend.LogEvent("A");
    backend.LogEvent("B");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "analytics-backend.jsonl"), 1);
}

}  // namespace
}  // namespace Platform
