#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Halvex::Spiralrun {

// Which course a run rides: the same kind and seed lay out the same tube. Daily courses are the
// same for every player on a UTC day; a launch with --seed rides a seeded course; others are free.
struct Course {
    enum class Kind : std::uint8_t { Free = 0, Seeded = 1, Daily = 2 };

    Kind kind = Kind::Free;
    std::uint64_t seed = 0;
    std::string difficulty = "medium";  // easy, medium or hard: the speed
    float speedFactor = 1.0f;
    std::string date;  // YYYY-MM-DD of a daily course

    // "daily" for the daily course, else the difficulty's name.
    [[nodiscard]] std::string Label() const;
    // Only courses that can be ridden again keep their best run.
    [[nodiscard]] bool KeepsBestRun() const { return kind != Kind::Free; }
    // The best run's file name in the replays folder: daily-2026-12-25.replay, seed-5-hard.replay.
    [[nodiscard]] std::string FileName() const;
    [[nodiscard]] bool SameCourse(const Course& other) const;
    // What the tube's pieces are drawn from. A --seed value is mixed first, so the course never
    // draws the very numbers the launch's shared generator, seeded with the same value, hands out.
    [[nodiscard]] std::uint64_t LayoutSeed() const;

    static Course Daily(const std::string& date, float speedFactor);
    // The value given with --seed, used by every run this launch starts.
    static void LaunchSeed(std::optional<std::uint64_t> seed);
    [[nodiscard]] static std::optional<std::uint64_t> LaunchSeed();
};

}  // namespace Halvex::Spiralrun
