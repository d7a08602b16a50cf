#include "server/RunAdmission.h"

#include <fmt/format.h>
#include <sodium.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/replay/DailyCourse.h"
#include "server/LogSafe.h"

namespace Server {

namespace {

using Halvex::Spiralrun::Course;
using Halvex::Spiralrun::GameManager;
using Halvex::Spiralrun::Replay;

// Each step's steering as a byte, as keys were made while steering stayed within a full turn, so the
// runs stored then keep their keys; a tilt past it is the byte -128 (no code of that range) and two more.
void AppendSteering(std::string& what, const std::vector<std::int16_t>& steer) {
    for (const std::int16_t code : steer) {
        if (code >= -127 && code <= 127) {
            what += static_cast<char>(code);
            continue;
        }
        what += static_cast<char>(-128);
        what += static_cast<char>(code & 0xff);
        what += static_cast<char>((code >> 8) & 0xff);
    }
}

// The craft rides at this height inside the tube and on the pole; a run starts at one of them.
constexpr float craftHeight = 8.0f;

float FactorOf(const std::string& difficulty) {
    if (difficulty == "easy") return GameManager::easyFactor;
    if (difficulty == "hard") return GameManager::hardFactor;
    return GameManager::mediumFactor;
}

// The codec holds the start's protection to what a continue leaves; the height must be the wall's itself.
std::string StartProblem(const Replay& run) {
    if (run.startCraftHeight != craftHeight && run.startCraftHeight != -craftHeight)
        return "the run does not start on the tube's wall";
    return {};
}

}  // namespace

RunAdmission::RunAdmission(std::string simulation, std::set<std::uint64_t> seededCourses)
    : simulation_(std::move(simulation)), seededCourses_(std::move(seededCourses)) {}

std::string RunAdmission::CourseProblem(const Course& course, std::int64_t nowMs) const {
    using Halvex::Spiralrun::DailyCourse;
    if (course.speedFactor != FactorOf(course.difficulty)) return "the run's speed is not its difficulty's";
    if (course.kind == Course::Kind::Seeded) {
        if (seededCourses_.count(course.seed) == 0)
            return fmt::format("seeded course {} is on no board here", course.seed);
        return {};
    }
    if (course.kind != Course::Kind::Daily) return "a free run's course is on no board";
    if (course.difficulty != "medium") return "the daily course is ridden at medium speed";
    if (course.seed != DailyCourse::Seed(course.date))
        return "the run's course is not its date's daily course";
    // A day within 14 hours of now holds the start of that span, its middle or its end.
    for (const std::int64_t moment : {nowMs - dailyReachMs, nowMs, nowMs + dailyReachMs}) {
        if (DailyCourse::UtcDate(static_cast<std::time_t>(moment / 1000)) == course.date) return {};
    }
    return fmt::format("the daily course of {} is not today's", LogSafe(course.date, 16));
}

std::string RunAdmission::BoardOf(const Replay& run, std::int64_t nowMs, std::string& problem) const {
    if (run.autopilot) {
        problem = "the autopilot steered this run, and its runs are never ranked";
        return {};
    }
    if (run.simulationVersion != simulation_) {
        problem = fmt::format("unknown simulation version {}; this server runs {}",
                              LogSafe(run.simulationVersion, 40), simulation_);
        return {};
    }
    if (run.Steps() > maxSteps) {
        problem = "the run is longer than an hour";
        return {};
    }
    problem = StartProblem(run);
    if (problem.empty()) problem = CourseProblem(run.course, nowMs);
    if (!problem.empty()) return {};
    if (run.course.kind == Course::Kind::Daily) return "daily/" + run.course.date;
    return fmt::format("seeded/{}/{}", run.course.seed, run.course.difficulty);
}

std::string RunAdmission::RunKey(const Replay& run) {
    std::string what = fmt::format("{}|{}|{}|{}|{}|{:08x}|{:08x}|", static_cast<int>(run.course.kind),
                                   run.course.seed, run.course.difficulty, run.course.date,
                                   run.simulationVersion, std::bit_cast<std::uint32_t>(run.startCraftHeight),
                                   std::bit_cast<std::uint32_t>(run.startInvincibleTimer));
    AppendSteering(what, run.steer);
    for (const std::uint32_t step : run.continues) what += fmt::format("|{}", step);
    std::array<unsigned char, 16> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(what.data()),
                       what.size(), nullptr, 0);
    std::array<char, 33> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return hex.data();
}

}  // namespace Server
