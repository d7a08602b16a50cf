#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

struct CapturedLine {
    LogLevel level;
    std::string text;
};

// Records every log line written while it lives (tests, the headless runner's error count).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<CapturedLine> Lines() const;
    // Lines of the given level whose text contains `fragment`.
    [[nodiscard]] int Count(LogLevel level, std::string_view fragment = {}) const;
    [[nodiscard]] bool Contains(std::string_view fragment) const;
    void Clear();

private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace Engine
