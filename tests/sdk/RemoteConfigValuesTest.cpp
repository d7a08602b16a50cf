/*
 * Checks how remote config values are layered and read from JSON. Defaults, fetched values and
 * active values are separate: a fetch changes nothing until Activate, and a read falls back to the
 * default, then to a zero value, when the active one is missing or of another type. FromJson gives
 * an empty result for a document it refuses.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "sdk/backend/RemoteConfigValues.h"

namespace Platform {
namespace {

TEST(RemoteConfigValuesTest, ActiveValuesOfTheRightTypeWinAndEverythingElseReadsAsTheDefault) {
    RemoteConfigValues values;
    // The types are spelled out because a value is held by kind, and the kind decides which getter
    // accepts it.
    values.SetDefaults(
        {{"flag", true}, {"count", std::int64_t{4}}, {"ratio", 0.5}, {"text", std::string("built-in")}});
    values.SetFetched({{"flag", std::string("false")},
                       {"count", std::int64_t{9}},
                       {"ratio", std::int64_t{2}},
                       {"text", false},
                       {"extra", std::string("x")}});
    EXPECT_EQ(values.GetLong("count"), 4) << "fetched values wait for activation";

    values.Activate();
    EXPECT_TRUE(values.GetBool("flag")) << "a text is not a bool";
    EXPECT_EQ(values.GetLong("count"), 9);
    EXPECT_DOUBLE_EQ(values.GetDouble("ratio"), 2.0) << "a whole number is a number";
    EXPECT_EQ(values.GetString("text"), "built-in") << "a bool is not a text";
    EXPECT_EQ(values.GetString("extra"), "x");
    EXPECT_FALSE(values.GetBool("missing"));
    EXPECT_EQ(values.GetLong("missing"), 0);
    EXPECT_EQ(values.GetString("missing"), "");
}

TEST(RemoteConfigValuesTest, DocumentsOfPlainValuesRoundTripAndOthersAreRefused) {
    const auto parsed =
        RemoteConfigValues::FromJson(nlohmann::json::parse(R"({"a": true, "b": 12, "c": 1.5, "d": "text"})"));
    ASSERT_TRUE(parsed);
    // std::get throws unless the value is held as a whole number, so this checks the type as well.
    EXPECT_EQ(std::get<std::int64_t>(parsed->at("b")), 12);
    EXPECT_EQ(RemoteConfigValues::FromJson(RemoteConfigValues::ToJson(*parsed)), parsed);
    for (const char* bad :
         {R"([1, 2])", R"("text")", R"({"nested": {"x": 1}})", R"({"list": [1]})", R"({"none": null})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(RemoteConfigValues::FromJson(nlohmann::json::parse(bad)));
    }
}

// JSON numbers above the signed 64-bit range stay the large numbers they are, never a wrapped -1.
TEST(RemoteConfigValuesTest, WholeNumbersAboveTheSignedRangeReadAsLargeNumbers) {
    const auto parsed = RemoteConfigValues::FromJson(
        nlohmann::json::parse(R"({"max": 18446744073709551615, "signedMax": 9223372036854775807})"));
    ASSERT_TRUE(parsed);
    RemoteConfigValues values;
    values.SetFetched(*parsed);
    values.Activate();
    // A double cannot hold 2^64 - 1; both sides round to 2^64 and so compare equal.
    EXPECT_DOUBLE_EQ(values.GetDouble("max"), 18446744073709551615.0);
    EXPECT_EQ(values.GetLong("max"), 0) << "not a whole number the game can hold: the default";
    // 2^63 - 1 is the largest value that fits, and it must stay whole: as a double it would round
    // up to 2^63.
    EXPECT_EQ(values.GetLong("signedMax"), INT64_MAX);
}

}  // namespace
}  // namespace Platform
