#pragma once

#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// The engine log: one line per call, written to the console and to any capturing sink.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // Console output can be silenced (tests); capturing sinks still see every line.
    static void SetConsoleEnabled(bool enabled);
};

}  // namespace Engine
