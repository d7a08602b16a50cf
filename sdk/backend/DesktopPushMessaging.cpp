/*
 * Imitates push messaging with two files in the data folder. Start posts one piece of work to the
 * main thread, which first announces the registration token and then reads the inbox, raising one
 * event per valid line. The token comes from its file when that holds one, and is otherwise made
 * and saved. After the last message the inbox is renamed, so the next start does not find it
 * again.
 */
#include "sdk/backend/DesktopPushMessaging.h"

#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/BoundedFile.h"
#include "engine/system/InputGates.h"

namespace Platform {

namespace {

// A token is a line of hex; an inbox a few messages.
constexpr std::size_t maxTokenFileBytes = 4096;
constexpr std::size_t maxInboxFileBytes = 1024 * 1024;

}  // namespace

void DesktopPushMessaging::Start() {
    // Weak, so the posted work does not keep the service alive and does nothing once it is gone.
    // The object must be owned by a shared_ptr; otherwise this pointer is empty and no event is
    // raised.
    std::weak_ptr<DesktopPushMessaging> weak = weak_from_this();
    Engine::MainThread::Post([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->OnTokenReceived.Invoke(self->Token());
        self->DeliverInbox();
    });
}

std::string DesktopPushMessaging::Token() const {
    const auto file = dataFolder_ / tokenFileName;
    std::string problem;
    // Read without blocking: a FIFO where the token goes is refused, and a fresh token made.
    if (std::optional<std::string> kept = Engine::BoundedFile::Read(file, maxTokenFileBytes, problem)) {
        // Only the first line counts. Without a newline, find gives npos and substr takes the
        // whole text; an empty first line leads to a new token.
        std::string line = kept->substr(0, kept->find('\n'));
        if (!line.empty()) return line;
    }
    std::string token;
    std::random_device device;
    std::ostringstream made;
    // Four draws of up to eight hex digits each, without zero padding, so the length can vary up
    // to 32.
    for (int i = 0; i < 4; ++i) made << std::hex << device();
    token = made.str();
    // If saving fails the token is still returned and used for this run.
    if (problem = Engine::AtomicFile::Replace(file, {token, "\n"}, Engine::AtomicFile::Durability::Cached);
        !problem.empty())
        Engine::Log::Warning("push: cannot keep the registration token: " + problem);
    return token;
}

void DesktopPushMessaging::DeliverInbox() {
    const auto file = dataFolder_ / inboxFileName;
    std::string problem;
    const std::optional<std::string> inbox = Engine::BoundedFile::Read(file, maxInboxFileBytes, problem);
    if (!inbox) {
        // Having no inbox is the normal case and stays silent.
        if (problem != "not found")
            Engine::Log::Warning("push: cannot read " + Engine::InputGates::PrintableForLog(file.string()) +
                                 ": " + problem);
        return;
    }
    std::istringstream in(*inbox);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so the number in the log matches the line in the
        // file.
        ++number;
        if (line.empty()) continue;
        // With exceptions turned off, bad JSON gives a discarded value, so one broken line does
        // not stop those after it.
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_discarded() || !entry.is_object() || !entry.contains("from") ||
            !entry["from"].is_string()) {
            Engine::Log::Error("push: " + file.string() + " line " + std::to_string(number) +
                               " is not {\"from\": text, \"data\": {...}}; skipped");
            continue;
        }
        PushMessage message{entry["from"].get<std::string>(), {}};
        if (entry.contains("data") && entry["data"].is_object()) {
            for (const auto& [key, value] : entry["data"].items()) {
                // Text is taken without its quotes and other values as their JSON: "a" becomes a,
                // 3 becomes 3, and true becomes true.
                message.data[key] = value.is_string() ? value.get<std::string>() : value.dump();
            }
        }
        OnMessageReceived.Invoke(message);
    }
    // Delivered once: the inbox is set aside rather than deleted, so nothing a developer wrote is lost.
    std::error_code error;
    std::filesystem::rename(file, dataFolder_ / (std::string(inboxFileName) + ".delivered"), error);
    if (error) Engine::Log::Warning("push: cannot set aside " + file.string() + ": " + error.message());
}

}  // namespace Platform
