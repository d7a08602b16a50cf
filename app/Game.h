#pragma once

#include <string>

#include "app/CommandLine.h"

namespace App {

// One launch of the game: settings from the command line, the preference store, the start-up
// scene, then the window's frame loop or the headless runner.
class Game {
public:
    explicit Game(Options options) : options_(std::move(options)) {}
    int Run();

private:
    // Platform overrides and the data folder; without a folder the preference store stays in memory.
    void ApplyPlatformOptions();
    std::string StartupScene() const;
    // Loads the start-up scene and runs it in the window or headless.
    int RunScene();

    Options options_;
    bool dataFolderUsable_ = false;
};

}  // namespace App
