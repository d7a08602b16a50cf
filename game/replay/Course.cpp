/*
 * Gives a course its label, file name and layout seed, and keeps the launch seed in one
 * process-wide optional that the two LaunchSeed overloads write and read.
 */
#include "game/replay/Course.h"

#include <fmt/format.h>

#include "game/replay/DailyCourse.h"
#include "game/replay/StateHash.h"

namespace Halvex::Spiralrun {

namespace {
std::optional<std::uint64_t>& TheLaunchSeed() {
    static std::optional<std::uint64_t> seed;
    return seed;
}
}  // namespace

std::string Course::Label() const {
    return kind == Kind::Daily ? "daily" : difficulty;
}

std::string Course::FileName() const {
    if (kind == Kind::Daily) return fmt::format("daily-{}.replay", date);
    return fmt::format("seed-{}-{}.replay", seed, difficulty);
}

bool Course::SameCourse(const Course& other) const {
    return kind == other.kind && seed == other.seed && difficulty == other.difficulty && date == other.date;
}

// A daily seed is already a hash and a free one is used as it is. The text hashed first keeps
// seeded layouts apart from daily ones.
std::uint64_t Course::LayoutSeed() const {
    if (kind != Kind::Seeded) return seed;
    StateHash hash;
    hash.Add(std::string_view("spiralrun seeded course "));
    hash.Add(seed);
    return hash.Value();
}

// Difficulty stays at its default "medium"; the speed comes from the caller's speedFactor.
Course Course::Daily(const std::string& date, float speedFactor) {
    Course course;
    course.kind = Kind::Daily;
    course.seed = DailyCourse::Seed(date);
    course.speedFactor = speedFactor;
    course.date = date;
    return course;
}

void Course::LaunchSeed(std::optional<std::uint64_t> seed) {
    TheLaunchSeed() = seed;
}

std::optional<std::uint64_t> Course::LaunchSeed() {
    return TheLaunchSeed();
}

}  // namespace Halvex::Spiralrun
