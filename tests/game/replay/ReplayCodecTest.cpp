/*
 * Checks the replay file format from both ends: runs are encoded and read back, and files that are
 * cut, altered or crafted must be refused. Tests start from one sample run, edit it and pass it
 * through Encode and Decode; on refusal Decode returns an empty optional and puts the reason in
 * problem. Files of formats 1 to 3 are assembled byte by byte, since Encode writes only the
 * current format. The last tests bound the size of an hour's file and check how a ghost is read
 * between track samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/player/PlayerControl.h"
#include "game/replay/ReplayCodec.h"
#include "game/replay/SimulationVersion.h"
#include "game/replay/StateHash.h"

namespace Halvex::Spiralrun {
namespace {

constexpr int maxCode = PlayerControl::maxSteerCode;

// A short daily run with every part a file holds: held and changing steering, from a key's full
// turn to the steepest tilt either way, a continue, a track.
Replay SmallRun() {
    Replay run;
    run.simulationVersion = SimulationVersion::Current();
    run.runId = *RunId::Parse("0123456789abcdeffedcba9876543210");
    run.course = Course::Daily("2026-12-25", 1.0f);
    run.startCraftHeight = 8;
    run.startInvincibleTimer = 0.5f;
    // Blocks of 100 steps: 0 held; -54 to 54 in jumps of 18, new at every step; 127 held; -127
    // held; then -maxCode, minus half, 0, plus half and maxCode in turn. Multiplying before
    // halving makes the ends land exactly on maxCode.
    for (int step = 0; step < 500; ++step) {
        const int code = step < 100   ? 0
                         : step < 200 ? (step % 7) * 18 - 54
                         : step < 300 ? 127
                         : step < 400 ? -127
                                      : (step % 5 - 2) * maxCode / 2;
        run.steer.push_back(static_cast<std::int16_t>(code));
    }
    // Each continue step has to be above 0 and later than the one before; the crafted cases below
    // break both rules.
    run.continues = {150, 320};
    // One sample at step 0 and one more for every trackInterval steps: at an interval of 10, 500
    // steps give 51. The count has to match the steps, as Decode refuses a track that is too short
    // or too long.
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
    // Distances must come back exactly, while the roll may differ by up to 0.01 degree through
    // rounding in the file.
    for (std::size_t i = 0; i < run.track.size(); ++i) {
        EXPECT_EQ(back->track[i].distance, run.track[i].distance);
        EXPECT_NEAR(back->track[i].rollDegrees, run.track[i].rollDegrees, 0.01f);
        EXPECT_EQ(back->track[i].inside, run.track[i].inside);
    }
}

TEST(ReplayCodecTest, RunIdsAreRandomAndReadBackFromTheirText) {
    const RunId a = RunId::Random();
    const RunId b = RunId::Random();
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.IsNone());
    EXPECT_EQ(RunId::Parse(a.Text()), a);
    EXPECT_EQ(a.Text().size(), 32U);
    // Empty, too short, upper case, a g among 32 characters, and 33 digits: a text parses only as
    // exactly 32 lower-case hex digits.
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
        // Exclusive or flips one bit, so the byte is sure to differ whatever it held. problem is
        // new in each round, so an earlier reason cannot satisfy the check.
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

constexpr const char* olderRunId = "00112233445566778899aabbccddeeff";

// A file as the builds before tilt's wider steering wrote it, a byte a step within ±1, with its
// checksum. Format 1 named the build that recorded it; 2 added the run's id before the build; 3
// named the simulation and the autopilot's mark instead of the build.
std::string OlderFile(int format, const std::string& recorder, bool autopilot = false) {
    // The 16-character mark is followed by the format in two bytes, low byte first, so the second
    // is 0 for these formats.
    std::string bytes = std::string("SPIRALRUN-REPLAY") + static_cast<char>(format) + '\x00';
    if (format >= 2) {
        const RunId id = *RunId::Parse(olderRunId);
        for (const std::uint8_t b : id.bytes()) bytes += static_cast<char>(b);
    }
    // One byte gives the recorder's length and its text follows without a terminator.
    bytes += static_cast<char>(recorder.size()) + recorder;
    if (format >= 3) bytes += autopilot ? '\x01' : '\x00';
    // As the old encoder wrote them: the daily course of 2026-12-25 at factor 1; 24 steps: 0 held,
    // changes, 127 held, -127 held; a continue after 10 steps; three track samples.
    bytes += std::string(
        "\x02\xbf\x03\x2f\x5f\xc7\xc2\x9f\x7d\x06\x6d\x65\x64\x69\x75\x6d\x00\x00\x80\x3f\x0a\x32"
        "\x30\x32\x36\x2d\x31\x32\x2d\x32\x35\x00\x00\x00\xc1\x00\x00\x00\x00\x00\x00\xc8\x41\xef"
        "\xcd\xab\x89\x67\x45\x23\x01\x18\x00\x80\x05\x14\x3c\xc4\xec\x14\x3c\x7f\x80\x05\x81\x80"
        "\x05\x01\x0a\x03\x00\x00\x00\x00\x00\x00\x01\x00\x00\x48\x41\x00\x40\x01\x00\x00\xc8\x41"
        "\x00\x80\x00",
        91);
    // The checksum covers everything before it, recorder included, and follows as 8 bytes, low
    // byte first. The block above states its length of 91 because it contains zero bytes, at which
    // a plain C string would end.
    StateHash checksum;
    checksum.Add(std::string_view(bytes));
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>((checksum.Value() >> (8 * i)) & 0xffU);
    return bytes;
}

// Formats 1 and 2 are runs of this simulation when this build recorded them; format 3 says its own.
TEST(ReplayCodecTest, FilesOfTheOlderFormatsStillReadWithTheirSteeringUnchanged) {
    // 24 steps in four groups of six, so index 12, checked on its own below, is the first of the
    // 127s.
    std::vector<std::int16_t> steer(6, 0);
    for (const std::int16_t code : {20, 60, -60, -20, 20, 60}) steer.push_back(code);
    steer.insert(steer.end(), 6, 127);
    steer.insert(steer.end(), 6, -127);
    const std::string simulation = SimulationVersion::Current();
    for (const int format : {1, 2, 3}) {
        SCOPED_TRACE(format);
        std::string problem;
        const std::optional<Replay> old = ReplayCodec::Decode(
            OlderFile(format, format < 3 ? ReplayCodec::BuildVersion() : simulation, format == 3), problem);
        ASSERT_TRUE(old) << problem;
        EXPECT_EQ(old->runId.IsNone(), format == 1) << "format 1 is from before runs had ids";
        if (format >= 2) {
            EXPECT_EQ(old->runId.Text(), olderRunId);
        }
        // Formats 1 and 2 name no simulation, so Decode fills in the current one once the build
        // has matched.
        EXPECT_EQ(old->simulationVersion, simulation);
        EXPECT_EQ(old->autopilot, format == 3);
        EXPECT_EQ(old->steer, steer);
        EXPECT_FLOAT_EQ(PlayerControl::SteerFromCode(old->steer[12]), 1.0f) << "a full turn stays one";
        EXPECT_EQ(old->continues, std::vector<std::uint32_t>{10});
        EXPECT_EQ(old->course.Label(), "daily");
        EXPECT_EQ(old->course.date, "2026-12-25");
        EXPECT_EQ(old->distance, 25.0f);
        EXPECT_EQ(old->stateHash, 0x0123456789abcdefULL);
        ASSERT_EQ(old->track.size(), 3U);
        EXPECT_FALSE(old->track[2].inside);
    }
}

TEST(ReplayCodecTest, TheAutopilotsMarkAndTheSimulationReadBack) {
    Replay run = SmallRun();
    run.autopilot = true;
    // Decode hands a foreign simulation back as it stands; refusing to play it is left to
    // ReplayStore::Read.
    run.simulationVersion = "7.00000000000000aa";
    std::string problem;
    const std::optional<Replay> back = ReplayCodec::Decode(ReplayCodec::Encode(run), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_TRUE(back->autopilot);
    EXPECT_EQ(back->simulationVersion, "7.00000000000000aa") << "another simulation is read, not refused";
}

// One input to refuse. reason is only a part of the message that must occur in problem, so the
// wording around it is free to change.
struct RefusalCase {
    const char* what;
    std::string bytes;
    const char* reason;
};

TEST(ReplayCodecTest, ForeignTruncatedDamagedAndOtherVersionFilesSayWhy) {
    const std::string good = ReplayCodec::Encode(SmallRun());
    std::string otherFormat = good;
    // Index 16 is the first byte after the mark, the low byte of the format: 4 + 1 = 5. The
    // checksum no longer fits either, yet the reason expected names the format, so Decode has to
    // judge the format first.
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
        {"format 1 of another build", OlderFile(1, "0.0.1-older"), "recorded by build 0.0.1-older"},
        {"format 2 of another build", OlderFile(2, "0.0.1-older"), "recorded by build 0.0.1-older"},
        {"another format", otherFormat, "replay format 5, this build reads formats 1 to 4"},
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
    // Encode writes whatever the run claims and adds a matching checksum, so only Decode's own
    // checks can turn these files away. Each case edits a fresh SmallRun. For example, 4000 steps
    // call for 401 track samples where 51 are present, hence truncated, while 52 samples for 500
    // steps are one too many.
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
        {"steering past the steepest tilt", crafted([](Replay& r) { r.steer[0] = maxCode + 1; }),
         "steering out of range"},
        {"steering below the steepest tilt", crafted([](Replay& r) { r.steer[7] = -maxCode - 1; }),
         "steering out of range"},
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
    // 37 and 255 share no factor, so the code changes at every step and runs through all values
    // from -127 to 127 in 255 steps. The limit of 409 600 bytes leaves about 2.3 bytes a step,
    // track included.
    for (std::size_t step = 0; step < steps; ++step)
        hour.steer.push_back(static_cast<std::int16_t>(static_cast<int>(step * 37 % 255) - 127));
    for (std::size_t i = 0; i <= steps / Replay::trackInterval; ++i)
        hour.track.push_back({static_cast<float>(i), 0, true});
    hour.continues.clear();
    EXPECT_LT(ReplayCodec::Encode(hour).size(), 400U * 1024);
    // A tilted phone: the input wanders a little every step, over the whole range both ways.
    int tilt = 0;
    // Each step moves the tilt by -20 to 20: step 0 adds -20, and step 1, with 7919 % 41 = 6, adds
    // -14, giving -34. The clamp keeps the code within the range Decode accepts.
    for (std::size_t step = 0; step < steps; ++step) {
        tilt = std::clamp(tilt + static_cast<int>(step * 7919 % 41) - 20, -maxCode, maxCode);
        hour.steer[step] = static_cast<std::int16_t>(tilt);
    }
    EXPECT_LT(ReplayCodec::Encode(hour).size(), 400U * 1024) << "tilt";
    // With steering held the file is nearly all track: 18 001 samples, for which 204 800 bytes
    // leave about 11 each.
    hour.steer.assign(steps, 0);
    EXPECT_LT(ReplayCodec::Encode(hour).size(), 200U * 1024) << "held steering costs next to nothing";
}

TEST(ReplayTrackTest, TheGhostBlendsRollTheShortWayRoundAndKeepsToTheRunsEnd) {
    Replay run;
    // With a sample every 10 steps the distance grows by 1 a step, so 5 lies halfway between the
    // first two samples: the short way from 350 to 10 is 20 degrees, and half of it ends at 0. At
    // 15 the earlier sample still decides inside, and 400 stops at the final distance of 20.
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
