/*
 * Keeps one replay file per course and decides when a new run takes its place. Read turns a path
 * into a usable replay through BoundedFile, ReplayCodec and a check of the simulation; Load adds
 * the course check and logs what it refuses. KeepIfBest compares the run with what Load gives,
 * sets an unusable file aside, and only then calls Write. Read and Write themselves log nothing
 * here and hand the reason back in `problem`.
 */
#include "game/replay/ReplayStore.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/core/Log.h"
#include "engine/system/Application.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/BoundedFile.h"
#include "engine/system/InputGates.h"
#include "game/replay/ReplayCodec.h"
#include "game/replay/SimulationVersion.h"

namespace Halvex::Spiralrun {

namespace {

// Bigger than any real run's file (an hour is a few hundred KB): refuse before reading it all.
constexpr std::size_t maxFileBytes = 16U * 1024 * 1024;

}  // namespace

std::filesystem::path ReplayStore::Folder() {
    return Engine::Application::persistentDataPath() / "replays";
}

std::filesystem::path ReplayStore::PathOf(const Course& course) {
    return Folder() / course.FileName();
}

std::optional<Replay> ReplayStore::Read(const std::filesystem::path& path, std::string& problem) {
    // Bounded and without blocking: a FIFO or a device given as a replay is refused at once.
    std::string readProblem;
    const std::optional<std::string> bytes = Engine::BoundedFile::Read(path, maxFileBytes, readProblem);
    if (!bytes) {
        // Depends on the wording of BoundedFile's message, so the two have to change together.
        problem = readProblem.starts_with("is larger") ? "too large for a replay file"
                                                       : "cannot be read (" + readProblem + ")";
        return std::nullopt;
    }
    std::optional<Replay> replay = ReplayCodec::Decode(*bytes, problem);
    // A replay that decodes is still refused here, as its steering may end elsewhere under another
    // simulation.
    if (replay && replay->simulationVersion != SimulationVersion::Current()) {
        problem = fmt::format("recorded by simulation {}, this is simulation {}", replay->simulationVersion,
                              SimulationVersion::Current());
        return std::nullopt;
    }
    return replay;
}

bool ReplayStore::Write(const std::filesystem::path& path, const Replay& replay, std::string& problem) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // `error` only keeps create_directories from throwing; what Replace returns decides the
    // result, empty meaning success.
    problem = Engine::AtomicFile::Replace(path, {ReplayCodec::Encode(replay)},
                                          Engine::AtomicFile::Durability::Saved);
    return problem.empty();
}

std::optional<Replay> ReplayStore::Load(const Course& course) {
    const std::filesystem::path path = PathOf(course);
    if (!std::filesystem::exists(path)) return std::nullopt;
    std::string problem;
    std::optional<Replay> replay = Read(path, problem);
    // A file can be sound yet sit under another course's name, for example after being copied
    // there.
    if (replay && !replay->course.SameCourse(course)) {
        problem = "holds another course";
        replay.reset();
    }
    if (!replay) Engine::Log::Warning("replay: refused " + path.string() + ": " + problem);
    return replay;
}

bool ReplayStore::KeepIfBest(const Replay& run) {
    if (!run.course.KeepsBestRun() || run.Steps() == 0) return false;
    // The name is built from the course; still, only a plain file name becomes part of the path.
    if (!Engine::InputGates::IsSafeFileName(run.course.FileName())) return false;
    const std::filesystem::path path = PathOf(run.course);
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        // Load also refuses a run of another simulation, so after a simulation change the first
        // run is kept whatever its distance, once the old file is moved aside.
        if (const std::optional<Replay> kept = Load(run.course)) {
            // A tie keeps the older run.
            if (kept->distance >= run.distance) return false;
        } else {
            const std::filesystem::path aside = path.string() + ".refused";
            // Moved before Write, which would replace it; if the move fails, the file stays and
            // the new run is not kept.
            std::filesystem::rename(path, aside, error);
            if (error) {
                Engine::Log::Error("replay: cannot set " + path.string() + " aside: " + error.message());
                return false;
            }
        }
    }
    std::string problem;
    if (!Write(path, run, problem)) {
        Engine::Log::Error("replay: " + path.string() + ": " + problem);
        return false;
    }
    Engine::Log::Info(
        fmt::format("replay: kept the best run of the {} course ({:.1f} m, state {:016x}) in {}",
                    run.course.Label(), run.distance, run.stateHash, path.string()));
    return true;
}

}  // namespace Halvex::Spiralrun
