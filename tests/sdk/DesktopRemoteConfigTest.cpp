/*
 * Exercises remote config from a file and over HTTP, covering fetching, activation, typed reads,
 * caching and failures. Each test builds configs over one temporary folder, so a second config in
 * the same test finds the cache written by the first. A fetch only brings values in; reads keep
 * giving the defaults until activation. File sources are answered on the next drain of the
 * main-thread queue, whereas HTTP ones need repeated draining until the worker thread has
 * answered. The HTTP tests talk to a tiny server on the loopback address, so no outside network is
 * needed.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "engine/core/LogCapture.h"
#include "sdk/backend/DesktopRemoteConfig.h"
#include "tests/sdk/PlatformTestFolder.h"

namespace Platform {
namespace {

using namespace std::chrono_literals;

// Answers one HTTP request on a local port with a fixed response, then closes.
class OneShotHttpServer {
public:
    // The port is left at zero, so the system picks a free one and getsockname reads it back for
    // Url. Listening starts before the thread does, so a client that connects early waits in the
    // backlog instead of being refused.
    explicit OneShotHttpServer(std::string response) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Bound to loopback only, so other machines cannot reach it.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(listener_, 1);
        // The response is moved into the thread's own closure, so it lives as long as the thread
        // needs it.
        thread_ = std::thread([this, response = std::move(response)] {
            const int client = ::accept(listener_, nullptr, nullptr);
            // This is the way out when the destructor shuts the listener down before any client
            // has come.
            if (client < 0) return;
            // The request is read once and its content ignored: whatever the path, the answer is
            // the same.
            char request[4096];
            (void)::recv(client, request, sizeof(request), 0);
            (void)::send(client, response.data(), response.size(), 0);
            ::close(client);
        });
    }
    // Shutting the socket down wakes a thread still blocked in accept. The join comes last,
    // because joining first would wait forever if no request was ever made.
    ~OneShotHttpServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// Content-Length is counted from the body, so "{}" is announced as 2 bytes and the client knows
// where the answer ends. The blank line separates the headers from the body.
std::string HttpAnswer(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

class DesktopRemoteConfigTest : public ::testing::Test {
protected:
    // Every config made in one test shares the same cache file but starts with only the defaults
    // active. That is how the cache test imitates a later launch of the game.
    std::shared_ptr<DesktopRemoteConfig> Make(const std::string& source) {
        auto config = std::make_shared<DesktopRemoteConfig>(source, folder / "cache.json");
        config->SetDefaultsAsync(
            {{"showFacebookButton", true}, {"shareURL", std::string("https://default.example")}});
        return config;
    }
    // Fetches a file: the answer comes with the next drain of the main-thread queue, never later,
    // so it reaches the game on the same frame however busy the machine is.
    std::optional<FetchStatus> Fetch(DesktopRemoteConfig& config, std::chrono::nanoseconds expiry = 8640ns) {
        std::optional<FetchStatus> status;
        // The callback writes to a local by reference, so it has to run before this function
        // returns; the drain below sees to that.
        config.FetchAsync(expiry, [&](FetchStatus s) { status = s; });
        EXPECT_FALSE(status.has_value()) << "the answer comes on the main thread's queue";
        Engine::MainThread::Drain();
        EXPECT_TRUE(status.has_value()) << "a file is answered on the next drain";
        return status;
    }
    // Fetches from a server, which answers on libcurl's worker thread when it answers.
    std::optional<FetchStatus> FetchUrl(DesktopRemoteConfig& config) {
        std::optional<FetchStatus> status;
        config.FetchAsync(8640ns, [&](FetchStatus s) { status = s; });
        // Nothing is asserted about the moment of the answer here, because it depends on another
        // thread. If none comes in time the result stays empty, which equals neither status.
        EXPECT_TRUE(Testing::PlatformTestFolder::DrainUntil([&] { return status.has_value(); }));
        return status;
    }
    // Moves the cached fetch `age` into the past.
    void AgeCache(std::chrono::milliseconds age) {
        const auto file = folder / "cache.json";
        nlohmann::json cache = nlohmann::json::parse(Testing::PlatformTestFolder::Read(file));
        cache["fetchedAt"] = cache["fetchedAt"].get<std::int64_t>() - age.count();
        Testing::PlatformTestFolder::Write(file, cache.dump());
    }

    Testing::PlatformTestFolder folder;
    Engine::LogCapture log;
};

TEST_F(DesktopRemoteConfigTest, AFileIsFetchedThenActivatedWithTypedReads) {
    // The three keys cover three cases: a value of the right type that overrides its default, one
    // of the wrong type that must not, and one that has no default at all.
    Testing::PlatformTestFolder::Write(folder / "remote.json",
                                       R"({"showFacebookButton": false, "shareURL": 7, "count": 12})");
    auto config = Make((folder / "remote.json").string());
    EXPECT_EQ(Fetch(*config), FetchStatus::Success);
    // The fetched false is already in, yet the default true is still read. A game can thus choose
    // the moment when its settings change.
    EXPECT_TRUE(config->GetBool("showFacebookButton")) << "not active before activation";
    config->ActivateAsync();
    EXPECT_FALSE(config->GetBool("showFacebookButton"));
    EXPECT_EQ(config->GetString("shareURL"), "https://default.example") << "a number is not a text";
    EXPECT_EQ(config->GetLong("count"), 12);
}

TEST_F(DesktopRemoteConfigTest, BrokenOrMissingSourcesFailWithOneLineNamingThem) {
    Testing::PlatformTestFolder::Write(folder / "broken.json", R"({"showFacebookButton": tru)");
    const std::string sources[] = {(folder / "broken.json").string(), (folder / "missing.json").string(), ""};
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        // Cleared on every round, so the count of 1 below belongs to this source alone.
        log.Clear();
        auto config = Make(source);
        EXPECT_EQ(Fetch(*config), FetchStatus::Failure);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "remote config"), 1);
        if (!source.empty()) {
            EXPECT_TRUE(log.Contains(source));
        }
        // Activating after a failed fetch is allowed and changes nothing.
        config->ActivateAsync();
        EXPECT_TRUE(config->GetBool("showFacebookButton")) << "the defaults stay";
    }
}

TEST_F(DesktopRemoteConfigTest, AYoungCacheIsReusedAndAnExpiredOneIsNot) {
    const auto file = folder / "remote.json";
    Testing::PlatformTestFolder::Write(file, R"({"shareURL": "https://first.example"})");
    auto config = Make(file.string());
    ASSERT_EQ(Fetch(*config), FetchStatus::Success);
    // With the source gone, a successful fetch from here on can only come from the cache.
    std::filesystem::remove(file);

    // A new config has none of the first one's memory, so what it reads must have come from disk.
    auto later = Make(file.string());
    EXPECT_EQ(Fetch(*later, std::chrono::hours(12)), FetchStatus::Success) << "served from the cache";
    later->ActivateAsync();
    EXPECT_EQ(later->GetString("shareURL"), "https://first.example");

    // The cache is now 13 hours old against a limit of 12, so the missing source is tried again.
    // The failure shows that an expired cache is not used as a fallback.
    AgeCache(std::chrono::hours(13));
    auto expired = Make(file.string());
    EXPECT_EQ(Fetch(*expired, std::chrono::hours(12)), FetchStatus::Failure)
        << "13 h is past 12: the source is read again";
}

TEST_F(DesktopRemoteConfigTest, AnHttpSourceIsFetchedWithLibcurl) {
    // The server answers a single request, so each one serves just one fetch.
    OneShotHttpServer server(HttpAnswer("200 OK", R"({"shareURL": "https://served.example/x"})"));
    auto config = Make(server.Url("/remote-config.json"));
    ASSERT_EQ(FetchUrl(*config), FetchStatus::Success);
    config->ActivateAsync();
    EXPECT_EQ(config->GetString("shareURL"), "https://served.example/x");
}

TEST_F(DesktopRemoteConfigTest, HttpErrorsAndUnreachableHostsFail) {
    OneShotHttpServer server(HttpAnswer("404 Not Found", "{}"));
    // The first address gets a proper answer with an error status, the second gets no HTTP answer
    // because nothing is expected to listen on port 1. Both must end in the same failure.
    for (const std::string& url : {server.Url("/missing"), std::string("http://127.0.0.1:1/remote.json")}) {
        SCOPED_TRACE(url);
        log.Clear();
        auto config = Make(url);
        EXPECT_EQ(FetchUrl(*config), FetchStatus::Failure);
        // The body of the 404 is valid JSON, so the failure must come from the status and not from
        // parsing.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "cannot fetch"), 1);
    }
}

}  // namespace
}  // namespace Platform
