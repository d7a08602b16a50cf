#pragma once

#include <string>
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
    // `text` safe for a terminal: control bytes (C0 and DEL) as \xNN, so nothing from a file name,
    // a path or a file's contents can move the cursor, recolour the terminal or forge a line. Every
    // log line passes through it, and so do the launch's own error lines.
    [[nodiscard]] static std::string Printable(std::string_view text);
    // One error line of the launch itself ("spiralrun: ..."), escaped, on stderr.
    static void ToTerminal(std::string_view line);
    // Console output can be silenced (tests); capturing sinks still see every line.
    static void SetConsoleEnabled(bool enabled);
};

}  // namespace Engine
