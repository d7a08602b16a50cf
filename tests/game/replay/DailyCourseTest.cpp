/*
 * Pins down how a date becomes a course: a timestamp gives a UTC date, the date gives a seed, and
 * the seed, label and file name make up the daily course.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/replay/Course.h"
#include "game/replay/DailyCourse.h"

namespace Halvex::Spiralrun {
namespace {

TEST(DailyCourseTest, TheDayTurnsAtMidnightUtc) {
    // 1798156800 is exactly 20812 days of 86400 seconds, so one second less still belongs to the
    // day before.
    EXPECT_EQ(DailyCourse::UtcDate(1798156799), "2026-12-24");  // 23:59:59 UTC
    EXPECT_EQ(DailyCourse::UtcDate(1798156800), "2026-12-25");
    EXPECT_EQ(DailyCourse::UtcDate(0), "1970-01-01");
}

// Fixed figures: a seed that changed between builds would give players different courses on the
// same day.
TEST(DailyCourseTest, EachDayHasItsOwnSeedAndADayAlwaysTheSame) {
    EXPECT_EQ(DailyCourse::Seed("2026-12-25"), DailyCourse::Seed("2026-12-25"));
    EXPECT_EQ(DailyCourse::Seed("2026-12-25"), 0x7d9fc2c75f2f03bfULL);
    std::set<std::uint64_t> seeds;
    // A set drops duplicates, so a size of 31 means that no two days of the month share a seed.
    for (int day = 1; day <= 31; ++day)
        seeds.insert(DailyCourse::Seed("2027-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day)));
    EXPECT_EQ(seeds.size(), 31U);
}

TEST(DailyCourseTest, TheDailyCourseIsLabelledDailyAndNamedByItsDate) {
    const Course course = Course::Daily("2026-12-25", 1.0f);
    EXPECT_EQ(course.Label(), "daily");
    EXPECT_EQ(course.FileName(), "daily-2026-12-25.replay");
    EXPECT_EQ(course.seed, DailyCourse::Seed("2026-12-25"));
    EXPECT_TRUE(course.KeepsBestRun());
}

}  // namespace
}  // namespace Halvex::Spiralrun
