/*
 * Links the game to its run server over two separate paths. Replays go to the outbox, which does
 * its own queueing and retrying; a daily board comes over boardCall_, with the callbacks that want
 * it held in boardWaiting_ until the answer is read. Each path builds its own RunServerClient on
 * first need, both from the key file in dataFolder_. With an empty server no outbox exists, and a
 * board request is answered with an error.
 */
#include "sdk/online/DesktopRunServer.h"

#include <ctime>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/system/InputGates.h"

namespace Platform {

DesktopRunServer::DesktopRunServer(std::string server, std::filesystem::path dataFolder,
                                   RunServerOutbox::UnixClock clock)
    : server_(std::move(server)), dataFolder_(std::move(dataFolder)) {
    while (!server_.empty() && server_.back() == '/') server_.pop_back();
    // Tested after the trailing slashes are gone, so a server of just "/" counts as none. The
    // outbox must live in a shared_ptr, because its retry timer takes a weak_ptr to it.
    if (Configured()) outbox_ = std::make_shared<RunServerOutbox>(server_, dataFolder_, std::move(clock));
}

std::int64_t DesktopRunServer::SystemSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

void DesktopRunServer::SubmitRun(const std::string& replay) {
    if (!outbox_) return;
    if (const std::string problem = outbox_->Submit(replay); !problem.empty())
        Engine::Log::Error("server: a run cannot be kept for sending: " +
                           Engine::InputGates::PrintableForLog(problem));
}

void DesktopRunServer::SendWaiting() {
    if (outbox_) outbox_->Deliver();
}

void DesktopRunServer::FinishPendingWork() {
    if (outbox_) outbox_->Stop();
    boardCall_.Cancel();
    // Callbacks still waiting are dropped here without being called.
    boardWaiting_.clear();
}

const RunServerClient* DesktopRunServer::Client(std::string& problem) {
    if (!client_) {
        std::optional<PlayerKey> key = PlayerKey::LoadOrCreate(dataFolder_, problem);
        if (!key) return nullptr;
        client_.emplace(server_, std::move(*key));
    }
    return &*client_;
}

std::string DesktopRunServer::PlayerId() const {
    // Empty until a board request has built client_; the client inside the outbox does not count.
    return client_ ? client_->Key().PublicHex() : std::string();
}

void DesktopRunServer::LoadDailyBoard(const std::string& date,
                                      std::function<void(const RunServerClient::Board&)> done) {
    // Copies done, since the original is moved into boardWaiting_ further down.
    auto answer = [done](RunServerClient::Board board) {
        Engine::MainThread::Post([done, board = std::move(board)] { done(board); });
    };
    if (!Configured()) return answer({"no server is set", 0, 0, {}, {}});
    std::string problem;
    const RunServerClient* client = Client(problem);
    if (client == nullptr) return answer({problem, 0, 0, {}, {}});
    // Whoever asks while the board is on its way gets the same answer.
    boardWaiting_.push_back(std::move(done));
    if (boardCall_.Busy()) return;
    (void)boardCall_.Start(client->DailyBoard(date), [this](const UrlDownload& download) {
        const RunServerClient::Board board = RunServerClient::ReadBoard(download);
        if (!board.error.empty())
            Engine::Log::Warning("server: the board of " + Engine::InputGates::UrlForLog(server_) +
                                 " cannot be read: " + Engine::InputGates::PrintableForLog(board.error));
        // The list is emptied before the first callback runs, so one that asks for a board again
        // adds to a fresh list and not to the one being walked.
        for (const auto& waiting : std::exchange(boardWaiting_, {})) waiting(board);
    });
}

}  // namespace Platform
