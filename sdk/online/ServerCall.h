#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/backend/UrlDownload.h"

namespace Platform {

// One request to the game's server at a time, off the frame: on a worker thread over libcurl on a
// desktop, through the browser's fetch in the web build. An error status is an answer like any other.
// The answer reaches `done` on the main thread, unless the call is destroyed first. Main thread only.
class ServerCall {
public:
    struct Request {
        bool post = false;
        std::string url;
        std::vector<std::string> headers;  // "Name: value"
        std::string body;
    };
    static constexpr std::size_t maxAnswerBytes = 64 * 1024;

    ServerCall();
    // Cancels the request under way; its answer is dropped.
    ~ServerCall();
    ServerCall(const ServerCall&) = delete;
    ServerCall& operator=(const ServerCall&) = delete;

    // Refused (false) while another request is under way.
    bool Start(Request request, std::function<void(const UrlDownload&)> done);
    [[nodiscard]] bool Busy() const { return busy_; }
    // Waits for the request under way, whose answer is then next in the main-thread queue (tests).
    void Complete();
    // Gives up the request under way (quitting) once it has had `grace` to finish; its answer is
    // dropped either way.
    void Cancel(std::chrono::milliseconds grace = {});

private:
    // Whether the request under way has its answer, for a caller that waits a bounded time.
    struct Flight {
        std::mutex mutex;
        std::condition_variable answered;
        bool done = false;
    };

    // Dropped with the call, so an answer that arrives later finds nobody.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    bool busy_ = false;
    std::shared_ptr<Flight> flight_;
#ifndef __EMSCRIPTEN__
    std::jthread worker_;
#endif
};

}  // namespace Platform
