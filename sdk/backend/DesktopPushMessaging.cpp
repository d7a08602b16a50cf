/*
 * Plays the push service from two files in the data folder. Start posts one call that announces
 * the token and then reads the inbox, so token listeners run before message listeners. Each valid
 * inbox line becomes one event, and the file is renamed at the end so that the next start does not
 * find it.
 */
#include "sdk/backend/DesktopPushMessaging.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/system/AtomicFile.h"

namespace Platform {

void DesktopPushMessaging::Start() {
    // The posted call must not keep the service alive; if it is gone by then, nothing is
    // delivered. This needs the object to be owned by a shared_ptr.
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
    std::string token;
    // A missing file or an empty first line both lead to a new token.
    if (std::ifstream in(file); in && std::getline(in, token) && !token.empty()) return token;
    std::random_device device;
    std::ostringstream made;
    // The numbers are joined without zero padding, so the length varies, up to 32 digits with
    // 32-bit values.
    for (int i = 0; i < 4; ++i) made << std::hex << device();
    token = made.str();
    if (std::string problem =
            Engine::AtomicFile::Replace(file, {token, "\n"}, Engine::AtomicFile::Durability::Cached);
        !problem.empty())
        Engine::Log::Warning("push: cannot keep the registration token: " + problem);
    return token;
}

void DesktopPushMessaging::DeliverInbox() {
    const auto file = dataFolder_ / inboxFileName;
    std::ifstream in(file);
    if (!in) return;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines count too, so the logged number matches the one in an editor.
        ++number;
        if (line.empty()) continue;
        // With exceptions off, bad JSON comes back as a discarded value and costs only its own
        // line.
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
                // Text is kept without quotes and the rest as JSON: 5 becomes "5", true becomes
                // "true".
                message.data[key] = value.is_string() ? value.get<std::string>() : value.dump();
            }
        }
        OnMessageReceived.Invoke(message);
    }
    // Closed first, since some systems refuse to rename an open file.
    in.close();
    // Delivered once: the inbox is set aside rather than deleted, so nothing a developer wrote is lost.
    std::error_code error;
    std::filesystem::rename(file, dataFolder_ / (std::string(inboxFileName) + ".delivered"), error);
    if (error) Engine::Log::Warning("push: cannot set aside " + file.string() + ": " + error.message());
}

}  // namespace Platform
