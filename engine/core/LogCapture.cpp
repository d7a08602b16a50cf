/*
 * Collects log lines in a sink that the constructor registers and the destructor removes. The
 * queries take the sink's own mutex, as lines can arrive from other threads while they read.
 */
#include "engine/core/LogCapture.h"

#include <mutex>

#include "engine/core/LogSinks.h"

namespace Engine {

struct LogCapture::Sink : LineSink {
    mutable std::mutex mutex;
    std::vector<CapturedLine> lines;
    void Add(LogLevel level, std::string_view text) override {
        std::lock_guard lock(mutex);
        lines.push_back({level, std::string(text)});
    }
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    LogSinks::Instance().AddCapture(sink_);
}

LogCapture::~LogCapture() {
    // A Write that copied the sink list just before this can still call Add; its shared pointer
    // keeps the sink alive until then.
    LogSinks::Instance().RemoveCapture(sink_);
}

std::vector<CapturedLine> LogCapture::Lines() const {
    std::lock_guard lock(sink_->mutex);
    return sink_->lines;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(sink_->mutex);
    int count = 0;
    for (const auto& line : sink_->lines) {
        // An empty fragment matches at position 0, so the default counts every line of the level.
        if (line.level == level && line.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(sink_->mutex);
    for (const auto& line : sink_->lines) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(sink_->mutex);
    sink_->lines.clear();
}

}  // namespace Engine
