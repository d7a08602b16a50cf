/*
 * Gives a test a private folder on disk and an empty main-thread queue, and puts both back when
 * the object goes out of scope. Its static helpers write and read whole files and pump the queue
 * while other threads deliver work.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/MainThread.h"

namespace Testing {

// A data folder of its own for one test, removed afterwards.
class PlatformTestFolder {
public:
    // The process id keeps parallel test programs apart and the test name keeps tests within one
    // program apart. The name comes from the running test, so create this only inside one.
    PlatformTestFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("platform-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run may have left a folder of the same name, so it is emptied first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        // Work queued by an earlier test must not run in this one.
        Engine::MainThread::Clear();
    }
    ~PlatformTestFolder() {
        Engine::MainThread::Clear();
        std::filesystem::remove_all(path_);
    }
    // A copy would delete the folder while the other object still uses it.
    PlatformTestFolder(const PlatformTestFolder&) = delete;
    PlatformTestFolder& operator=(const PlatformTestFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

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
        // The steady clock is not moved by changes to the system time.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Engine::MainThread::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    std::filesystem::path path_;
};

}  // namespace Testing
