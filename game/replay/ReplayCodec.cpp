/*
 * Turns a Replay into bytes and back. Encode passes one Writer through the header, steering,
 * continues and track, then appends a checksum of what it holds; Decode checks the magic and
 * format number and walks one Reader through the same fields in the same order. The fields carry
 * no tags, so a change on one side needs the same change on the other, and a new format number
 * where older files still have to read. Broken limits throw Truncated, Damaged or Refused, which
 * Decode turns into `problem`.
 */
#include "game/replay/ReplayCodec.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "game/player/PlayerControl.h"
#include "game/replay/SimulationVersion.h"
#include "game/replay/StateHash.h"

#ifndef SPIRALRUN_VERSION
#define SPIRALRUN_VERSION "dev"
#endif

namespace Halvex::Spiralrun {

namespace {

constexpr char magic[] = "SPIRALRUN-REPLAY";
constexpr std::size_t magicSize = sizeof(magic) - 1;
// A steering byte that says: the value before it holds for a counted number of further steps.
constexpr std::int8_t repeatMarker = -128;
// Bounds that no real run comes near; a count past them is damage, not a run. Five hours of fixed
// steps at 60 a second: the speed keeps rising, and real runs end within minutes.
constexpr std::uint64_t maxSteps = 60ULL * 3600 * 5;
// Longest text in bytes that reading accepts, so nothing longer may be put into a header field.
constexpr std::size_t maxText = 64;
// Where a run can start: the craft rides at the tube's radius, inside or on the pole.
constexpr float maxStartHeight = 64;
// The first format whose steering reaches past ±1, as tilt does.
constexpr std::uint16_t wideSteeringVersion = 4;

// Appends to one growing string, multi-byte numbers low byte first whatever the machine's own byte
// order.
class Writer {
public:
    void Byte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void Fixed(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) Byte(static_cast<std::uint8_t>((value >> (8 * i)) & 0xffU));
    }
    void Float(float value) { Fixed(std::bit_cast<std::uint32_t>(value), 4); }
    // Seven bits a byte, lowest first, with the top bit set on each byte but the last: 300 becomes
    // 0xac 0x02, and a value under 128 takes one byte.
    void Varint(std::uint64_t value) {
        while (value >= 0x80) {
            Byte(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        Byte(static_cast<std::uint8_t>(value));
    }
    void Text(const std::string& text) {
        Varint(text.size());
        bytes_ += text;
    }
    [[nodiscard]] std::string& Bytes() { return bytes_; }

private:
    std::string bytes_;
};

struct Truncated : std::runtime_error {
    Truncated() : std::runtime_error("truncated") {}
};
struct Damaged : std::runtime_error {
    explicit Damaged(const std::string& what) : std::runtime_error("damaged: " + what) {}
};
// A sound file this build cannot take.
struct Refused : std::runtime_error {
    explicit Refused(const std::string& why) : std::runtime_error(why) {}
};

// Reads up to `end`, which Decode sets to where the checksum starts, and throws rather than step
// past it. It keeps a reference to the bytes, so they must outlive it.
class Reader {
public:
    Reader(const std::string& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
    std::uint8_t Byte() {
        if (at_ >= end_) throw Truncated();
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint64_t Fixed(int size) {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) value |= std::uint64_t{Byte()} << (8 * i);
        return value;
    }
    float Float() { return std::bit_cast<float>(static_cast<std::uint32_t>(Fixed(4))); }
    // Rejects NaN as well as infinity. FloatWithin relies on this: both of its comparisons are
    // false for NaN, which would otherwise pass as in range.
    float FiniteFloat(const char* what) {
        const float value = Float();
        if (!std::isfinite(value)) throw Damaged(fmt::format("{} is not a number", what));
        return value;
    }
    float FloatWithin(float low, float high, const char* what) {
        const float value = FiniteFloat(what);
        if (value < low || value > high) throw Damaged(fmt::format("{} out of range", what));
        return value;
    }
    // The limit is checked before the value is returned, so callers can cast it to a narrower type
    // or use it as a size. Ten bytes that each say another follows end in Damaged.
    std::uint64_t Varint(std::uint64_t limit, const char* what) {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t byte = Byte();
            value |= std::uint64_t{byte & 0x7fU} << shift;
            if ((byte & 0x80U) == 0) {
                if (value > limit) throw Damaged(fmt::format("{} out of range", what));
                return value;
            }
        }
        throw Damaged(fmt::format("{} out of range", what));
    }
    std::string Text(const char* what) {
        const auto size = static_cast<std::size_t>(Varint(maxText, what));
        // Without this, substr would run on into the checksum, which lies past `end_` in the same
        // string.
        if (end_ - at_ < size) throw Truncated();
        std::string text = bytes_.substr(at_, size);
        at_ += size;
        return text;
    }
    [[nodiscard]] std::size_t At() const { return at_; }
    [[nodiscard]] std::size_t Left() const { return end_ - at_; }

private:
    const std::string& bytes_;
    std::size_t end_;
    std::size_t at_ = 0;
};

std::uint64_t Checksum(const std::string& bytes, std::size_t size) {
    StateHash hash;
    hash.Add(std::string_view(bytes.data(), size));
    return hash.Value();
}

// Each track sample (a distance, a roll, a side) takes seven bytes.
constexpr std::size_t sampleBytes = 7;

std::size_t ReadStepCount(Reader& in) {
    // The track that follows holds a sample every `trackInterval` steps: the bytes left bound the steps.
    const std::uint64_t fits = (in.Left() / sampleBytes + 1) * Replay::trackInterval;
    // With 70 bytes left, (70 / 7 + 1) * 10 allows 110 steps. This is checked before the callers
    // reserve memory, so a damaged count cannot ask for far more than the file could hold.
    const auto steps = static_cast<std::size_t>(in.Varint(maxSteps, "step count"));
    if (steps > fits) throw Truncated();
    return steps;
}

// Formats 1 to 3 kept a byte a step, within the old steering range of ±1.
std::vector<std::int16_t> ReadByteSteering(Reader& in) {
    const std::size_t steps = ReadStepCount(in);
    std::vector<std::int16_t> steer;
    steer.reserve(steps);
    while (steer.size() < steps) {
        const auto value = static_cast<std::int8_t>(in.Byte());
        if (value != repeatMarker) {
            steer.push_back(value);
            continue;
        }
        // The limit keeps a repeat from going past the step count. The bytes 5, -128, 3 read as
        // four steps of 5; a marker with no value before it has nothing to repeat.
        const auto repeat = static_cast<std::size_t>(in.Varint(steps - steer.size(), "steering repeat"));
        if (steer.empty() || repeat == 0) throw Damaged("steering repeat");
        steer.insert(steer.end(), repeat, steer.back());
    }
    return steer;
}

// A signed change as an unsigned varint: 0, -1, 1, -2, ... become 0, 1, 2, 3, ...
std::uint64_t ZigZag(int value) {
    const auto magnitude = static_cast<std::uint64_t>(std::abs(value));
    return value < 0 ? 2 * magnitude - 1 : 2 * magnitude;
}

// Undoes ZigZag: 3 is odd with half 1 and gives -2, 4 gives 2.
int UnZigZag(std::uint64_t value) {
    const auto half = static_cast<int>(value >> 1);
    return (value & 1U) != 0 ? -half - 1 : half;
}

// Each step is its change from the step before as a signed varint (one byte for a change of up to
// half a unit of input); a 0 says that the value holds for a counted number of steps.
void WriteSteering(Writer& out, const std::vector<std::int16_t>& steer) {
    out.Varint(steer.size());
    int previous = 0;
    // Takes one stretch of equal values at a time. {5, 5, 5, 0} writes the count 4, then 10 (a
    // change of +5), 0 and 2 (held for two more steps), then 9 (a change of -5). A run that starts
    // at 0 writes no change first, as `previous` starts there too.
    for (std::size_t i = 0; i < steer.size();) {
        std::size_t same = 1;
        while (i + same < steer.size() && steer[i + same] == steer[i]) ++same;
        std::size_t held = same;
        if (steer[i] != previous) {
            out.Varint(ZigZag(steer[i] - previous));
            previous = steer[i];
            // The change itself stands for the first step of the stretch.
            --held;
        }
        if (held > 0) {
            out.Varint(0);
            out.Varint(held);
        }
        i += same;
    }
}

std::vector<std::int16_t> ReadSteering(Reader& in) {
    constexpr int maxCode = PlayerControl::maxSteerCode;
    const std::size_t steps = ReadStepCount(in);
    std::vector<std::int16_t> steer;
    steer.reserve(steps);
    int previous = 0;
    while (steer.size() < steps) {
        // The widest change goes from one end of the range to the other, 2 * maxCode; the positive
        // one has the larger code, so it bounds both signs.
        const std::uint64_t change = in.Varint(ZigZag(2 * maxCode), "steering change");
        if (change == 0) {
            const auto held = static_cast<std::size_t>(in.Varint(steps - steer.size(), "steering repeat"));
            if (held == 0) throw Damaged("steering repeat");
            steer.insert(steer.end(), held, static_cast<std::int16_t>(previous));
            continue;
        }
        previous += UnZigZag(change);
        // A change within its limit can still carry the sum out of range, for instance two wide
        // ones in the same direction.
        if (previous < -maxCode || previous > maxCode) throw Damaged("steering out of range");
        steer.push_back(static_cast<std::int16_t>(previous));
    }
    return steer;
}

void WriteHeader(Writer& out, const Replay& replay) {
    for (const std::uint8_t b : replay.runId.bytes()) out.Byte(b);
    out.Text(replay.simulationVersion);
    out.Byte(replay.autopilot ? 1 : 0);
    const Course& course = replay.course;
    out.Byte(static_cast<std::uint8_t>(course.kind));
    out.Fixed(course.seed, 8);
    out.Text(course.difficulty);
    out.Float(course.speedFactor);
    out.Text(course.date);
    out.Float(replay.startCraftHeight);
    out.Float(replay.startInvincibleTimer);
    out.Float(replay.distance);
    out.Fixed(replay.stateHash, 8);
}

// Formats 1 and 2 named the build that recorded them: only this build's own files are runs of its
// simulation.
void ReadRecorder(Reader& in, std::uint16_t version, Replay& replay) {
    if (version >= 3) {
        replay.simulationVersion = in.Text("simulation version");
        const std::uint8_t flags = in.Byte();
        if (flags > 1) throw Damaged("flags");
        replay.autopilot = flags == 1;
        return;
    }
    const std::string build = in.Text("build version");
    if (build != ReplayCodec::BuildVersion())
        throw Refused(
            fmt::format("recorded by build {}, this is build {}", build, ReplayCodec::BuildVersion()));
    // The build matched, so its simulation is the one running now, and ReplayStore's later
    // comparison passes.
    replay.simulationVersion = SimulationVersion::Current();
}

void ReadHeader(Reader& in, std::uint16_t version, Replay& replay) {
    // Format 1 has no id here, so `runId` stays all zero.
    if (version >= 2) {
        RunId::Bytes id{};
        for (std::uint8_t& b : id) b = in.Byte();
        replay.runId = RunId(id);
    }
    ReadRecorder(in, version, replay);
    Course& course = replay.course;
    const std::uint8_t kind = in.Byte();
    // Checked before the cast, so the enum never holds a number above Daily; a kind placed after
    // Daily needs this bound moved.
    if (kind > static_cast<std::uint8_t>(Course::Kind::Daily)) throw Damaged("course kind");
    course.kind = static_cast<Course::Kind>(kind);
    course.seed = in.Fixed(8);
    course.difficulty = in.Text("difficulty");
    if (course.difficulty != "easy" && course.difficulty != "medium" && course.difficulty != "hard")
        throw Damaged("difficulty");
    course.speedFactor = in.FloatWithin(0.01f, PlayerControl::maxSpeedMultiplier, "speed factor");
    course.date = in.Text("date");
    replay.startCraftHeight = in.FloatWithin(-maxStartHeight, maxStartHeight, "start height");
    // What is left of a continue's protection when the next run starts.
    replay.startInvincibleTimer = in.FloatWithin(0, PlayerControl::reviveProtection, "start protection");
    replay.distance = in.FloatWithin(0, std::numeric_limits<float>::max(), "distance");
    replay.stateHash = in.Fixed(8);
}

void ReadBody(Reader& in, std::uint16_t version, Replay& replay) {
    replay.steer = version >= wideSteeringVersion ? ReadSteering(in) : ReadByteSteering(in);
    // Stored as gaps: continues after 120 and 300 steps are written as 120 and 180. The limit on
    // each gap keeps their sum within the step count.
    const auto continues = static_cast<std::size_t>(in.Varint(replay.Steps(), "continue count"));
    std::uint64_t step = 0;
    for (std::size_t i = 0; i < continues; ++i) {
        // Each continue comes after a crash, so at least one step after the one before it.
        const std::uint64_t after = in.Varint(replay.Steps() - step, "continue step");
        if (after == 0) throw Damaged("continue step out of range");
        step += after;
        replay.continues.push_back(static_cast<std::uint32_t>(step));
    }
    // One sample at the start and one every `trackInterval` steps: seven bytes each, so a file cannot
    // claim more steps than its size holds.
    const std::size_t expectedSamples = replay.Steps() / Replay::trackInterval + 1;
    const auto samples = static_cast<std::size_t>(in.Varint(expectedSamples, "track"));
    // 25 steps need 25 / 10 + 1 = 3 samples, after 0, 10 and 20 steps, just as RunRecorder takes
    // them.
    if (samples != expectedSamples) throw Damaged("track does not match the step count");
    for (std::size_t i = 0; i < samples; ++i) {
        Replay::Sample sample;
        sample.distance = in.FiniteFloat("track distance");
        // A full turn is 65536 units, so 16384 reads as 90 degrees and the largest, 65535, stays
        // just under 360.
        sample.rollDegrees = static_cast<float>(in.Fixed(2)) * (360.0f / 65536.0f);
        sample.inside = in.Byte() != 0;
        replay.track.push_back(sample);
    }
}

}  // namespace

std::string ReplayCodec::BuildVersion() {
    return SPIRALRUN_VERSION;
}

std::string ReplayCodec::Encode(const Replay& replay) {
    Writer out;
    out.Bytes().append(magic, magicSize);
    out.Fixed(formatVersion, 2);
    WriteHeader(out, replay);
    WriteSteering(out, replay.steer);
    out.Varint(replay.continues.size());
    std::uint32_t previous = 0;
    for (const std::uint32_t step : replay.continues) {
        out.Varint(step - previous);
        previous = step;
    }
    out.Varint(replay.track.size());
    for (const Replay::Sample& sample : replay.track) {
        out.Float(sample.distance);
        // Rounding can reach a full turn: 359.999 degrees gives 65536, which the mask below turns
        // into 0, the same angle.
        const auto roll = static_cast<std::uint32_t>(std::lround(sample.rollDegrees * (65536.0f / 360.0f)));
        out.Fixed(roll & 0xffffU, 2);
        out.Byte(sample.inside ? 1 : 0);
    }
    // The checksum is worked out before Fixed appends its bytes, so it covers the magic and
    // everything after it, but not itself.
    out.Fixed(Checksum(out.Bytes(), out.Bytes().size()), 8);
    return std::move(out.Bytes());
}

// `problem` is written only on failure. A wrong magic or format number returns directly; the field
// readers report by throwing, and the catch below copies their text.
std::optional<Replay> ReplayCodec::Decode(const std::string& bytes, std::string& problem) {
    if (bytes.size() < magicSize || std::memcmp(bytes.data(), magic, magicSize) != 0) {
        problem = "not a replay file";
        return std::nullopt;
    }
    constexpr std::size_t checksumSize = 8;
    try {
        // Keeps the subtraction below from wrapping and leaves the format number there to read.
        if (bytes.size() < magicSize + 2 + checksumSize) throw Truncated();
        const std::size_t body = bytes.size() - checksumSize;
        Reader in(bytes, body);
        for (std::size_t i = 0; i < magicSize; ++i) (void)in.Byte();
        const auto version = static_cast<std::uint16_t>(in.Fixed(2));
        if (version < oldestFormatVersion || version > formatVersion) {
            problem = fmt::format("recorded in replay format {}, this build reads formats {} to {}", version,
                                  oldestFormatVersion, formatVersion);
            return std::nullopt;
        }
        Replay replay;
        ReadHeader(in, version, replay);
        ReadBody(in, version, replay);
        if (in.At() != body) throw Damaged("bytes after the track");
        std::uint64_t stored = 0;
        for (std::size_t i = 0; i < checksumSize; ++i)
            stored |= std::uint64_t{static_cast<std::uint8_t>(bytes[body + i])} << (8 * i);
        // Compared last, so a file that breaks one of the rules above is reported with that
        // reason, and this catches changes that still parse.
        if (stored != Checksum(bytes, body)) throw Damaged("checksum does not match");
        return replay;
    } catch (const std::runtime_error& error) {
        problem = error.what();
        return std::nullopt;
    }
}

}  // namespace Halvex::Spiralrun
