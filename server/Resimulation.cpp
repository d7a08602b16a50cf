/*
 * Plays a replay through the headless game and carries the result between processes as a line of
 * text. In the child, Run plays the file and prints what Line makes of the outcome; in the parent,
 * Parse looks for that line in the output. Line and Parse have to change together, as both rely on
 * the prefix and the same JSON keys.
 */
#include "server/Resimulation.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Game.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayDriver.h"
#include "engine/core/Runtime.h"

namespace Server {

namespace {

constexpr const char* linePrefix = "resimulation: ";

Resimulation::Outcome Play(const std::string& replayFile, const std::string& dataFolder) {
    App::Options options;
    options.headless = true;
    options.replay = replayFile;
    options.dataDir = dataFolder;
    // Nothing outside the course may depend on it; a fixed seed keeps every verification alike.
    options.seed = 1;
    App::Game game(options);
    if (game.Launch() != 0) return {false, 0, "the replay cannot be played (see the log)"};
    const App::ReplayDriver& driver = *game.Replaying();
    // Cutting to a whole number and adding one covers a last partial frame: 10.5 frames' worth
    // allows 11 steps. It also bounds a replay that never finishes.
    const long frames = static_cast<long>(driver.SecondsNeeded() / App::HeadlessRunner::frameSeconds) + 1;
    for (long frame = 0; frame < frames && !driver.Done() && !game.runtime().QuitRequested(); ++frame)
        App::HeadlessRunner::StepFrame(game.runtime());
    if (!driver.Done()) return {false, 0, "the run did not end in the time it needs"};
    if (!driver.Matches()) return {false, driver.ReplayedDistance(), driver.Mismatch()};
    return {true, driver.ReplayedDistance(), {}};
}

}  // namespace

int Resimulation::Run(const std::string& replayFile, const std::string& dataFolder) {
    const Outcome outcome = Play(replayFile, dataFolder);
    std::puts(Line(outcome).c_str());
    // On a pipe stdout is buffered in blocks; flushing sends the line even if the process later
    // ends abruptly.
    std::fflush(stdout);
    return outcome.matches ? 0 : 1;
}

std::string Resimulation::Line(const Outcome& outcome) {
    const nlohmann::json line = {
        {"matches", outcome.matches}, {"distance", outcome.distance}, {"problem", outcome.problem}};
    // dump escapes line breaks inside the problem, so the outcome stays on one line for Parse.
    return linePrefix + line.dump();
}

std::optional<Resimulation::Outcome> Resimulation::Parse(const std::string& output) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(linePrefix, 0) != 0) continue;
        // With exceptions off, malformed JSON gives a discarded value, which is no object and so
        // ends as none.
        const nlohmann::json parsed =
            nlohmann::json::parse(line.substr(std::string(linePrefix).size()), nullptr, false);
        if (!parsed.is_object() || !parsed["matches"].is_boolean() || !parsed["distance"].is_number() ||
            !parsed["problem"].is_string()) {
            return std::nullopt;
        }
        return Outcome{parsed["matches"].get<bool>(), parsed["distance"].get<double>(),
                       parsed["problem"].get<std::string>()};
    }
    return std::nullopt;
}

}  // namespace Server
