#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/MainThread.h"
#include "tests/support/TempFolder.h"

namespace Testing {

// A data folder of its own for one test, removed afterwards; the main-thread queue is emptied on both sides.
class PlatformTestFolder {
public:
    PlatformTestFolder() { Engine::MainThread::Clear(); }
    ~PlatformTestFolder() { Engine::MainThread::Clear(); }
    PlatformTestFolder(const PlatformTestFolder&) = delete;
    PlatformTestFolder& operator=(const PlatformTestFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return folder_.path(); }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::trunc);
        out << text;
    }
    [[nodiscard]] static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the main-thread queue until `done` holds; false if it still does not after 10 s of work
    // arriving from other threads.
    static bool DrainUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Engine::MainThread::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    TempFolder folder_{"platform"};
};

}  // namespace Testing
