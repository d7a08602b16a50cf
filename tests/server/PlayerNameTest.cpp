/*
 * Checks which player names are taken and how client text is made fit for a log line, by comparing
 * results with tables of expected ones.
 */
#include <gtest/gtest.h>

#include "server/LogSafe.h"
#include "server/PlayerName.h"

namespace {

TEST(PlayerNameTest, OnlyShortNamesOfTheSafeSetAreTaken) {
    const struct {
        // A std::string, so the name with a zero byte inside keeps all 7 bytes instead of ending
        // at "Ann".
        std::string name;
        bool taken;
    } cases[] = {
        {"Ann", true},         {"a", true},           {"Sixteen_chars-1.", true},
        {"Two Words", true},   {"", false},           {"Seventeen_chars-1", false},
        {" Ann", false},       {"Ann ", false},       {"x';DROP TABLE--", false},
        {"Ann\x1b[2J", false}, {"Ann\nroot", false},  {std::string("Ann\0Eve", 7), false},
        {"Zo\xc3\xab", false}, {"<b>Ann</b>", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Server::PlayerName::Problem(c.name).empty(), c.taken) << c.name;
}

TEST(LogSafeTest, WhatAClientSentStaysOnOneLineOfPrintableText) {
    EXPECT_EQ(Server::LogSafe("/v1/runs"), "/v1/runs");
    EXPECT_EQ(Server::LogSafe("a\nb\x1b[2J\\"), "a\\x0ab\\x1b[2J\\x5c");
    // The limit counts kept characters; the dots come on top, 13 in all.
    EXPECT_EQ(Server::LogSafe(std::string(100, 'x'), 10), "xxxxxxxxxx...");
}

}  // namespace
