#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace spdlog {
class logger;
}

namespace Engine {

// Receives log lines besides the console (captures in tests).
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void Add(LogLevel level, std::string_view text) = 0;
};

// Process-wide fan-out of log lines: the spdlog console logger and the capturing sinks.
class LogSinks {
public:
    static LogSinks& Instance();
    void Write(LogLevel level, std::string_view message);
    void SetConsoleEnabled(bool enabled);
    void AddCapture(std::shared_ptr<LineSink> sink);
    void RemoveCapture(const std::shared_ptr<LineSink>& sink);

private:
    LogSinks();
    std::shared_ptr<spdlog::logger> logger_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<LineSink>> captures_;
    std::atomic<bool> consoleEnabled_{true};
};

}  // namespace Engine
