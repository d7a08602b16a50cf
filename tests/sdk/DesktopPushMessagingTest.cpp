/*
 * Starts desktop push messaging twice over the same data folder, as two launches of the game
 * would, and checks what survives between them. The token must stay the same, and an inbox message
 * must reach the listener in the first run only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "sdk/backend/DesktopPushMessaging.h"
#include "tests/sdk/PlatformTestFolder.h"

namespace Platform {
namespace {

TEST(DesktopPushMessagingTest, TheTokenIsStableAndTheInboxIsDeliveredOnce) {
    Testing::PlatformTestFolder folder;
    Engine::LogCapture log;
    Testing::PlatformTestFolder::Write(folder / DesktopPushMessaging::inboxFileName,
                                       R"({"from": "studio", "data": {"kind": "news", "n": 2}})"
                                       "\n"
                                       "not json\n");
    std::vector<std::string> tokens;
    std::vector<std::string> messages;
    // Each call builds a new object that dies at the end of the call, so only the folder carries
    // state to the next. The queue is drained while the object is still alive.
    const auto start = [&] {
        auto push = std::make_shared<DesktopPushMessaging>(folder.path());
        push->OnTokenReceived.Add([&](const std::string& token) { tokens.push_back(token); });
        push->OnMessageReceived.Add([&](const PushMessage& m) {
            // The number 2 in the inbox arrives as the text "2", so it can be joined like the
            // other values.
            messages.push_back(m.from + " " + m.data.at("kind") + " " + m.data.at("n"));
        });
        push->Start();
        Engine::MainThread::Drain();
    };
    start();
    start();
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_FALSE(tokens[0].empty());
    EXPECT_EQ(tokens[0], tokens[1]) << "kept in the data folder";
    EXPECT_EQ(messages, std::vector<std::string>{"studio news 2"}) << "delivered once";
    // The second inbox line is not JSON. It is logged once over both starts and does not hold back
    // the valid message before it.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "line 2"), 1);
    EXPECT_TRUE(
        std::filesystem::exists(folder / (std::string(DesktopPushMessaging::inboxFileName) + ".delivered")));
}

}  // namespace
}  // namespace Platform
