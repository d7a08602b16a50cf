#include "engine/system/DesktopBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace Engine {

bool DesktopBrowser::Open(std::string_view url) {
    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The handler gets no descriptor of the game's but the standard three (the store, sockets, logs).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#ifdef __GLIBC__
    // glibc's own extension; the browser build (no xdg-open there) compiles this file without it.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    const int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning("application: could not start xdg-open: " + std::string(std::strerror(error)));
        return false;
    }
    // Reap the handler whenever it finishes so it never lingers as a zombie.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

}  // namespace Engine
