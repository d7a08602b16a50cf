/*
 * Turns each message into a printable line and hands it to one process-wide hub. Info, Warning and
 * Error all go through Log::Write, which escapes the text before the hub passes it to the
 * capturing sinks and then, unless silenced, to an spdlog logger on stderr. ToTerminal skips the
 * hub, so captures don't see its lines and silencing the console doesn't stop them.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>

#include "engine/core/LogSinks.h"

namespace Engine {

namespace {
spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogSinks::Instance().Write(level, Printable(message));
}

std::string Log::Printable(std::string_view text) {
    constexpr const char* hex = "0123456789abcdef";
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would compare below
        // 0x20 and index hex with a negative number.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            printable += c;
            continue;
        }
        printable += "\\x";
        // High nibble first: a newline, 0x0a, comes out as \x0a.
        printable += hex[byte >> 4];
        printable += hex[byte & 0xf];
    }
    return printable;
}

void Log::ToTerminal(std::string_view line) {
    std::fprintf(stderr, "%s\n", Printable(line).c_str());
}

void Log::SetConsoleEnabled(bool enabled) {
    LogSinks::Instance().SetConsoleEnabled(enabled);
}

LogSinks& LogSinks::Instance() {
    static LogSinks sinks;
    return sinks;
}

LogSinks::LogSinks() {
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    logger_ = std::make_shared<spdlog::logger>("engine", console);
    logger_->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger_->set_level(spdlog::level::info);
}

void LogSinks::Write(LogLevel level, std::string_view message) {
    std::vector<std::shared_ptr<LineSink>> sinks;
    {
        // Only the copy is made under the lock, so a sink's Add may itself log or change the
        // captures without deadlock. The copied pointers keep a sink alive if it is removed
        // meanwhile, though it may still get this line.
        std::lock_guard lock(mutex_);
        sinks = captures_;
    }
    for (auto& sink : sinks) sink->Add(level, message);
    // The message is an argument, not the format string, so braces in it are printed as they are.
    if (consoleEnabled_) logger_->log(ToSpd(level), "{}", message);
}

void LogSinks::SetConsoleEnabled(bool enabled) {
    consoleEnabled_ = enabled;
}

void LogSinks::AddCapture(std::shared_ptr<LineSink> sink) {
    std::lock_guard lock(mutex_);
    captures_.push_back(std::move(sink));
}

void LogSinks::RemoveCapture(const std::shared_ptr<LineSink>& sink) {
    std::lock_guard lock(mutex_);
    std::erase(captures_, sink);
}

}  // namespace Engine
