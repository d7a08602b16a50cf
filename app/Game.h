#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace Engine {
class Runtime;
}

namespace Halvex::Spiralrun {
struct Replay;
}

namespace App {

class EngineModules;
class ReplayDriver;

// One launch of the game: settings from the command line, the preference store, the start-up
// scene, then the window's frame loop or the headless runner.
class Game {
public:
    explicit Game(Options options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // SPIRALRUN_ASSETS_DIR when set, else the assets folder of an installed binary (/usr/games/spiralrun
    // plays from /usr/share/spiralrun/assets), else the one beside the binary (the build tree links it
    // there); empty when none is found.
    [[nodiscard]] static std::filesystem::path FindAssets();

    // Launches, plays until the end and returns the process exit code.
    int Run();

    // The launch without its loop, for tests that play it frame by frame: 0 when the start-up
    // scene is running, else the exit code after the one line that says why.
    int Launch();
    // Saves and closes the preference store, as the end of a launch does; the destructor calls it.
    void Finish();
    [[nodiscard]] Engine::Runtime& runtime() { return *runtime_; }
    [[nodiscard]] EngineModules& modules() { return *modules_; }
    // The --replay run being played again, once launched; null without one.
    [[nodiscard]] const ReplayDriver* Replaying() const { return replayDriver_.get(); }

private:
    // Platform overrides and the data folder; without a folder the preference store stays in memory.
    void ApplyPlatformOptions();
    static void RemoveLeftovers();
    std::string StartupScene() const;
    // Store, runtime, engine modules and the start-up scene.
    int Start();
    // Runs the loaded scene in the window or headless.
    int Play();
    // Reads --replay's file; 0, or 1 after one line naming the file and why it is refused.
    int LoadReplay();
    // With --server, the remote settings come from the server.
    void UseServer();
    // The course the launch rides: a --seed course, today's, or a replay's.
    void ChooseCourse();

    Options options_;
    bool dataFolderUsable_ = false;
    bool launched_ = false;
    std::unique_ptr<Engine::Runtime> runtime_;
    std::unique_ptr<EngineModules> modules_;
    std::shared_ptr<const Halvex::Spiralrun::Replay> replay_;
    std::unique_ptr<ReplayDriver> replayDriver_;
};

}  // namespace App
