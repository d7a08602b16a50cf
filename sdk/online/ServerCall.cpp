/*
 * Runs one request at a time and brings its answer back to the main thread. On the desktop a
 * worker thread makes the transfer, marks the flight done and posts the answer; busy_ stays set
 * until that post runs or Cancel gives the request up.
 */
#include "sdk/online/ServerCall.h"

#include "engine/core/MainThread.h"

#ifdef __EMSCRIPTEN__
#include "sdk/backend/WebDownload.h"
#else
#include "sdk/backend/CurlDownload.h"
#endif

namespace Platform {

ServerCall::ServerCall() = default;

ServerCall::~ServerCall() {
    // The transfer shares this flag. worker_ is declared last, so it is destroyed first and joins
    // before the other members go.
    cancelled_->store(true);
}

bool ServerCall::Start(Request request, std::function<void(const UrlDownload&)> done) {
    if (busy_) return false;
    busy_ = true;
    std::weak_ptr<bool> alive = alive_;
    auto answered = [this, alive, done = std::move(done)](const UrlDownload& download) {
        if (alive.expired()) return;
        // Cleared before `done` runs, so that `done` can start the next request.
        busy_ = false;
        done(download);
    };
#ifdef __EMSCRIPTEN__
    WebDownload::Send(request.post, request.url, request.headers, request.body, maxAnswerBytes,
                      std::move(answered));
#else
    // With busy_ clear, the earlier worker has already posted its answer and has only to exit.
    if (worker_.joinable()) worker_.join();
    flight_ = std::make_shared<Flight>();
    worker_ = std::jthread([request = std::move(request), cancelled = cancelled_, flight = flight_,
                            answered = std::move(answered)] {
        UrlDownload download = CurlDownload::Send(request.post, request.url, request.headers, request.body,
                                                  maxAnswerBytes, cancelled);
        {
            const std::lock_guard lock(flight->mutex);
            flight->done = true;
        }
        flight->answered.notify_all();
        Engine::MainThread::Post([answered, download = std::move(download)] { answered(download); });
    });
#endif
    return true;
}

void ServerCall::Cancel(std::chrono::milliseconds grace) {
    if (busy_ && flight_) {
        std::unique_lock lock(flight_->mutex);
        flight_->answered.wait_for(lock, grace, [this] { return flight_->done; });
    }
    cancelled_->store(true);
    Complete();
    // The worker may have queued its answer before the join; a new alive_ expires the weak_ptr
    // that answer holds.
    alive_ = std::make_shared<bool>(true);
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    busy_ = false;
}

void ServerCall::Complete() {
#ifndef __EMSCRIPTEN__
    if (worker_.joinable()) worker_.join();
#endif
}

}  // namespace Platform
