#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/replay/ReplayCodec.h"
#include "game/replay/SimulationVersion.h"
#include "game/replay/StateHash.h"

namespace Halvex::Spiralrun {
namespace {

// A short daily run with every part a file holds: held and changing steering, a continue, a track.
Replay SmallRun() {
    Replay run;
    run.simulationVersion = SimulationVersion::Current();
    run.runId = *RunId::Parse("0123456789abcdeffedcba9876543210");
    run.course = Course::Daily("2026-12-25", 1.0f);
    run.startCraftHeight = 8;
    run.startInvincibleTimer = 0.5f;
    for (int step = 0; step < 400; ++step) {
        const int code = step < 100 ? 0 : step < 200 ? (step % 7) * 18 - 54 : step < 300 ? 127 : -127;
        run.steer.push_back(static_cast<std::int8_t>(code));
    }
    run.continues = {150, 320};
    for (std::size_t i = 0; i <= run.Steps() / Replay::trackInterval; ++i)
        run.track.push_back({static_cast<float>(i) * 12.5f, static_cast<float>(i * 7 % 360), i % 9 != 4});
    run.distance = run.track.back().distance;
    run.stateHash = 0x0123456789abcdefULL;
    return run;
}

TEST(ReplayCodecTest, AFileReadsBackAsTheRunThatWasWritten) {
    const Replay run = SmallRun();
    std::string problem;
    const std::optional<Replay> back = ReplayCodec::Decode(ReplayCodec::Encode(run), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->runId.Text(), "0123456789abcdeffedcba9876543210");
    EXPECT_EQ(back->steer, run.steer);
    EXPECT_EQ(back->continues, run.continues);
    EXPECT_TRUE(back->course.SameCourse(run.course));
    EXPECT_EQ(back->course.Label(), "daily");
    EXPECT_EQ(back->stateHash, run.stateHash);
    EXPECT_EQ(back->distance, run.distance);
    EXPECT_EQ(back->startCraftHeight, 8);
    EXPECT_EQ(back->startInvincibleTimer, 0.5f);
    ASSERT_EQ(back->track.size(), run.track.size());
    for (std::size_t i = 0; i < run.track.size(); ++i) {
        EXPECT_EQ(back->track[i].distance, run.track[i].distance);
        EXPECT_NEAR(back->track[i].rollDegrees, run.track[i].rollDegrees, 0.01f);
        EXPECT_EQ(back->track[i].inside, run.track[i].inside);
    }
}

// The run as a file of an older format, its own checksum: format 2 named the build that recorded it
// where the simulation and the flags are now, and format 1 had no run id either.
std::string OlderFile(const Replay& run, int format, const std::string& build) {
    const std::string now = ReplayCodec::Encode(run);
    constexpr std::size_t versionAt = 16;
    const std::size_t idAt = versionAt + 2;
    const std::size_t nameAt = idAt + RunId::byteCount;
    const std::size_t restAt = nameAt + 1 + static_cast<std::uint8_t>(now[nameAt]) + 1;
    std::string bytes = now.substr(0, versionAt) + static_cast<char>(format) + '\0';
    if (format == 2) bytes += now.substr(idAt, RunId::byteCount);
    bytes += static_cast<char>(build.size()) + build + now.substr(restAt, now.size() - 8 - restAt);
    StateHash checksum;
    checksum.Add(std::string_view(bytes));
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>((checksum.Value() >> (8 * i)) & 0xffU);
    return bytes;
}

TEST(ReplayCodecTest, AFileOfTheFormatBeforeRunIdsStillReadsWithNoId) {
    const Replay run = SmallRun();
    std::string problem;
    const std::optional<Replay> back =
        ReplayCodec::Decode(OlderFile(run, 1, ReplayCodec::BuildVersion()), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_TRUE(back->runId.IsNone());
    EXPECT_EQ(back->simulationVersion, SimulationVersion::Current());
    EXPECT_EQ(back->steer, run.steer);
    EXPECT_EQ(back->stateHash, run.stateHash);
}

TEST(ReplayCodecTest, RunIdsAreRandomAndReadBackFromTheirText) {
    const RunId a = RunId::Random();
    const RunId b = RunId::Random();
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.IsNone());
    EXPECT_EQ(RunId::Parse(a.Text()), a);
    EXPECT_EQ(a.Text().size(), 32U);
    for (const char* bad : {"", "0123", "0123456789ABCDEFfedcba9876543210",
                            "0123456789abcdeffedcba987654321g", "0123456789abcdeffedcba98765432100"}) {
        EXPECT_FALSE(RunId::Parse(bad)) << bad;
    }
}

// Every single byte changed, and every cut, is refused with a reason: never taken, never a crash.
TEST(ReplayCodecTest, EveryChangedByteAndEveryCutIsRefused) {
    const std::string bytes = ReplayCodec::Encode(SmallRun());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        std::string problem;
        EXPECT_FALSE(ReplayCodec::Decode(changed, problem)) << "byte " << at;
        EXPECT_FALSE(problem.empty()) << "byte " << at;
    }
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        std::string problem;
        EXPECT_FALSE(ReplayCodec::Decode(bytes.substr(0, size), problem)) << "cut at " << size;
        EXPECT_FALSE(problem.empty());
    }
}

// Files recorded before runs named their simulation are this build's simulation when this build
// recorded them.
TEST(ReplayCodecTest, AFormatTwoFileOfThisBuildReadsAsARunOfThisSimulation) {
    Replay run = SmallRun();
    std::string problem;
    const std::optional<Replay> back =
        ReplayCodec::Decode(OlderFile(run, 2, ReplayCodec::BuildVersion()), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->simulationVersion, SimulationVersion::Current());
    EXPECT_EQ(back->runId, run.runId);
    EXPECT_FALSE(back->autopilot);
    EXPECT_EQ(back->steer, run.steer);
    EXPECT_EQ(back->stateHash, run.stateHash);
}

TEST(ReplayCodecTest, TheAutopilotsMarkAndTheSimulationReadBack) {
    Replay run = SmallRun();
    run.autopilot = true;
    run.simulationVersion = "7.00000000000000aa";
    std::string problem;
    const std::optional<Replay> back = ReplayCodec::Decode(ReplayCodec::Encode(run), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_TRUE(back->autopilot);
    EXPECT_EQ(back->simulationVersion, "7.00000000000000aa") << "another simulation is read, not refused";
}

struct RefusalCase {
    const char* what;
    std::string bytes;
    const char* reason;
};

TEST(ReplayCodecTest, ForeignTruncatedDamagedAndOtherVersionFilesSayWhy) {
    const std::string good = ReplayCodec::Encode(SmallRun());
    std::string otherFormat = good;
    otherFormat[16] = static_cast<char>(ReplayCodec::formatVersion + 1);
    const RefusalCase cases[] = {
        {"empty", "", "not a replay file"},
        {"a picture", "\x89PNG\r\n\x1a\n....", "not a replay file"},
        {"truncated", good.substr(0, good.size() / 2), "truncated"},
        {"a byte changed",
         good.substr(0, good.size() - 12) + static_cast<char>(good[good.size() - 12] ^ 1) +
             good.substr(good.size() - 11),
         "damaged"},
        {"bytes added", good + "extra", "damaged"},
        {"format 1 of another build", OlderFile(SmallRun(), 1, "0.0.1-older"),
         "recorded by build 0.0.1-older"},
        {"format 2 of another build", OlderFile(SmallRun(), 2, "0.0.1-older"),
         "recorded by build 0.0.1-older"},
        {"another format", otherFormat, "replay format 4, this build reads formats 1 to 3"},
    };
    for (const RefusalCase& c : cases) {
        std::string problem;
        EXPECT_FALSE(ReplayCodec::Decode(c.bytes, problem)) << c.what;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
    }
}

// Files with a valid checksum (anyone can compute it) that claim what no run can be: refused, each
// with its reason, before anything is replayed.
TEST(ReplayCodecTest, ACraftedFileWithAValidChecksumIsRefusedForWhatItClaims) {
    const auto crafted = [](const std::function<void(Replay&)>& edit) {
        Replay run = SmallRun();
        edit(run);
        return ReplayCodec::Encode(run);
    };
    const RefusalCase cases[] = {
        {"a protection time of 1e30 s", crafted([](Replay& r) { r.startInvincibleTimer = 1e30f; }),
         "start protection out of range"},
        {"a negative protection time", crafted([](Replay& r) { r.startInvincibleTimer = -1; }),
         "start protection out of range"},
        {"a start far off the tube", crafted([](Replay& r) { r.startCraftHeight = 5000; }), "start height"},
        {"a speed no course has", crafted([](Replay& r) { r.course.speedFactor = 40; }), "speed factor"},
        {"two continues at one step", crafted([](Replay& r) {
             r.continues = {150, 150};
         }),
         "continue step out of range"},
        {"a continue at the start", crafted([](Replay& r) { r.continues = {0}; }), "continue step"},
        {"more steps than its track covers", crafted([](Replay& r) { r.steer.resize(4300000, 127); }),
         "step count out of range"},
        {"a long run with a short track", crafted([](Replay& r) { r.steer.resize(4000, 127); }), "truncated"},
        {"a track longer than its steps", crafted([](Replay& r) { r.track.push_back(r.track.back()); }),
         "track"},
    };
    for (const RefusalCase& c : cases) {
        std::string problem;
        EXPECT_FALSE(ReplayCodec::Decode(c.bytes, problem)) << c.what;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
    }
}

// An hour is 180 000 fixed steps: even steering that changes every step stays a few hundred KB.
TEST(ReplayCodecTest, AnHourOfRunStaysUnderAFewHundredKilobytes) {
    Replay hour = SmallRun();
    hour.steer.clear();
    hour.track.clear();
    constexpr std::size_t steps = 50 * 3600;
    for (std::size_t step = 0; step < steps; ++step)
        hour.steer.push_back(static_cast<std::int8_t>(static_cast<int>(step * 37 % 255) - 127));
    for (std::size_t i = 0; i <= steps / Replay::trackInterval; ++i)
        hour.track.push_back({static_cast<float>(i), 0, true});
    hour.continues.clear();
    EXPECT_LT(ReplayCodec::Encode(hour).size(), 400U * 1024);
    hour.steer.assign(steps, 0);
    EXPECT_LT(ReplayCodec::Encode(hour).size(), 200U * 1024) << "held steering costs next to nothing";
}

TEST(ReplayTrackTest, TheGhostBlendsRollTheShortWayRoundAndKeepsToTheRunsEnd) {
    Replay run;
    run.track = {{0, 350, true}, {10, 10, true}, {20, 40, false}};
    run.steer.assign(20, 0);
    run.distance = 20;
    EXPECT_NEAR(run.At(5).rollDegrees, 0, 0.01f) << "350 to 10 passes 0, not 180";
    EXPECT_TRUE(run.At(15).inside) << "a switch to the pole is not blended";
    EXPECT_FALSE(run.At(25).inside) << "past the end it stays where the run ended";
    EXPECT_FLOAT_EQ(run.DistanceAfter(15), 15);
    EXPECT_FLOAT_EQ(run.DistanceAfter(400), 20);
}

}  // namespace
}  // namespace Halvex::Spiralrun
