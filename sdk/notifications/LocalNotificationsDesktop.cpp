/*
 * Keeps notification channels and scheduled notifications in memory and mirrors them to one JSON
 * file; nothing here displays a notification when its time comes. The constructor loads the file
 * once, and after that each change goes to the members first and then through Save, which writes
 * the complete state. Parse is shared by Load and PrintScheduled and only reports problems, so
 * moving a damaged file aside is left to Load, and listing a folder never alters it. The last
 * number given out is stored too, so numbering continues after a restart.
 */
#include "sdk/notifications/LocalNotificationsDesktop.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/BoundedFile.h"

namespace Platform {

namespace {

using nlohmann::json;
using SystemClock = std::chrono::system_clock;

// Whole seconds are what the file holds, so a fraction is lost on saving: a fire time 12.9 s after
// the epoch is loaded back as 12 s.
std::int64_t ToSeconds(SystemClock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

SystemClock::time_point FromSeconds(std::int64_t seconds) {
    return SystemClock::time_point(std::chrono::seconds(seconds));
}

std::string LocalTime(SystemClock::time_point time) {
    const std::time_t t = SystemClock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

// The parsed file, or an explanation of what is wrong with it.
struct FileContents {
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotificationsDesktop::Scheduled> scheduled;
    int lastId = 0;
    std::string problem;
};

// Far more reminders than the game ever schedules.
constexpr std::size_t maxFileBytes = std::size_t{4} << 20;

// Reads and checks the file without changing it. An empty problem means the contents can be used;
// otherwise the lists are empty and problem completes a sentence that begins with the file's path.
FileContents Parse(const std::filesystem::path& file) {
    FileContents contents;
    std::string problem;
    const std::optional<std::string> text = Engine::BoundedFile::Read(file, maxFileBytes, problem);
    if (!text) {
        // An absent file is the normal state before the first save, so it yields empty contents
        // and no problem. The comparison depends on the exact text BoundedFile::Read reports.
        if (problem != "not found") contents.problem = problem;
        return contents;
    }
    // The false turns exceptions off: malformed text gives a discarded value, which the next check
    // handles together with valid JSON that is not an object.
    const json document = json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        contents.problem = "is not a JSON object";
        return contents;
    }
    // An absent top-level key takes its default, but an entry lacking a field, or a value of the
    // wrong type, throws and lands in the catch below.
    try {
        contents.lastId = document.value("lastId", 0);
        for (const json& c : document.value("channels", json::array())) {
            contents.channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                                         c.at("description").get<std::string>(),
                                         c.at("importance").get<int>()});
        }
        for (const json& n : document.value("scheduled", json::array())) {
            contents.scheduled.push_back({n.at("id").get<int>(),
                                          n.at("channel").get<std::string>(),
                                          {n.at("title").get<std::string>(), n.at("text").get<std::string>(),
                                           FromSeconds(n.at("fireTime").get<std::int64_t>())}});
        }
    } catch (const json::exception& error) {
        // Entries read before the bad one are dropped as well, so a caller never gets half a
        // schedule.
        contents = {};
        contents.problem = std::string("has a malformed entry (") + error.what() + ")";
    }
    return contents;
}

// The first free "<name>.damaged", then "<name>.damaged-2" and on: an older kept copy is never replaced.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".damaged";
    std::filesystem::path candidate = base;
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link also counts as a taken name. A
    // free name matters because rename replaces an existing file on POSIX systems. With
    // "notifications.json.damaged" present, the result is "notifications.json.damaged-2".
    for (int n = 2;
         std::filesystem::symlink_status(candidate, error).type() != std::filesystem::file_type::not_found;
         ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

}  // namespace

LocalNotificationsDesktop::LocalNotificationsDesktop(const std::filesystem::path& dataFolder)
    : file_(dataFolder / fileName) {
    Load();
}

// Runs from the constructor, while the members still have their defaults. Both early returns rely
// on that: the lists stay empty and numbering starts again at 1.
void LocalNotificationsDesktop::Load() {
    FileContents contents = Parse(file_);
    if (!contents.problem.empty()) {
        // Set aside, never overwritten: a developer may want to see what was in it.
        const std::filesystem::path aside = AsideName(file_);
        std::error_code error;
        std::filesystem::rename(file_, aside, error);
        if (error) {
            Engine::Log::Error("notifications: " + file_.string() + " " + contents.problem +
                               " and could not be set aside (" + error.message() + "); started empty");
            return;
        }
        Engine::Log::Error("notifications: " + file_.string() + " " + contents.problem + "; set aside as " +
                           aside.string() + " and started empty");
        return;
    }
    channels_ = std::move(contents.channels);
    scheduled_ = std::move(contents.scheduled);
    lastId_ = contents.lastId;
}

void LocalNotificationsDesktop::Save() const {
    // Starting from json::array() makes an empty list come out as [] instead of null.
    json channels = json::array();
    for (const auto& c : channels_) {
        channels.push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    }
    json scheduled = json::array();
    for (const auto& s : scheduled_) {
        scheduled.push_back({{"id", s.id},
                             {"channel", s.channelId},
                             {"title", s.notification.title},
                             {"text", s.notification.text},
                             {"fireTime", ToSeconds(s.notification.fireTime)}});
    }
    const json document = {{"lastId", lastId_}, {"channels", channels}, {"scheduled", scheduled}};
    const std::string text = document.dump(2) + '\n';
    // Replace returns an empty string on success. On failure the members keep the change, and the
    // next Save tries again with the full state.
    if (std::string problem =
            Engine::AtomicFile::Replace(file_, {text}, Engine::AtomicFile::Durability::Saved);
        !problem.empty()) {
        ReportSaveFailure(problem + "; the schedule is kept in memory only");
        return;
    }
    // Re-arms the log, so a later run of failures is reported again.
    saveFailureLogged_ = false;
}

// Logs only the first failure in a row: three failed saves give one line. Save is const, which is
// why the flag is mutable.
void LocalNotificationsDesktop::ReportSaveFailure(const std::string& problem) const {
    if (saveFailureLogged_) return;
    saveFailureLogged_ = true;
    Engine::Log::Error("notifications: " + problem);
}

void LocalNotificationsDesktop::RegisterChannel(const NotificationChannel& channel) {
    const auto same =
        std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
    // The id is the key. Registering it again updates the entry in place, so repeating the
    // registration on each launch adds no duplicates.
    if (same != channels_.end()) {
        *same = channel;
    } else {
        channels_.push_back(channel);
    }
    Save();
}

int LocalNotificationsDesktop::SendNotification(const LocalNotification& notification,
                                                const std::string& channelId) {
    const bool known =
        std::any_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channelId; });
    // An unknown channel only causes a warning; the notification is still scheduled and numbered.
    if (!known) Engine::Log::Warning("notifications: channel \"" + channelId + "\" is not registered");
    // The increment comes first, so with lastId_ at 4 the entry is stored, saved and returned as
    // 5.
    scheduled_.push_back({++lastId_, channelId, notification});
    Save();
    return lastId_;
}

void LocalNotificationsDesktop::CancelAllScheduledNotifications() {
    // Channels and lastId_ stay as they are: if 5 was the last number before cancelling, the next
    // notification gets 6.
    scheduled_.clear();
    Save();
}

int LocalNotificationsDesktop::PrintScheduled(const std::filesystem::path& dataFolder, std::ostream& out) {
    const auto file = dataFolder / fileName;
    FileContents contents = Parse(file);
    if (!contents.problem.empty()) {
        out << "notifications: " << file.string() << " " << contents.problem << '\n';
        return 1;
    }
    out << "Channels: " << contents.channels.size() << '\n';
    for (const auto& c : contents.channels) {
        out << "  " << c.id << " \"" << c.name << "\" (" << c.description << ", importance " << c.importance
            << ")\n";
    }
    // Entries are stored in the order they were sent; the stable sort keeps that order among those
    // due in the same second.
    std::stable_sort(contents.scheduled.begin(), contents.scheduled.end(), [](const auto& a, const auto& b) {
        return a.notification.fireTime < b.notification.fireTime;
    });
    out << "Scheduled: " << contents.scheduled.size() << '\n';
    for (const auto& s : contents.scheduled) {
        out << "  #" << s.id << ' ' << LocalTime(s.notification.fireTime) << " [" << s.channelId << "] "
            << s.notification.title << ": " << s.notification.text << '\n';
    }
    return 0;
}

}  // namespace Platform
