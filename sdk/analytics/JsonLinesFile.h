#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Platform {

// A file that grows by one JSON object per line. A failed write is logged once per file and the
// record is dropped; earlier lines are never rewritten.
class JsonLinesFile {
public:
    // `owner` starts the log line of a failed write ("analytics", "share").
    JsonLinesFile(std::filesystem::path file, std::string owner);

    void Append(const nlohmann::json& record);
    [[nodiscard]] const std::filesystem::path& path() const { return file_; }

private:
    std::filesystem::path file_;
    std::string owner_;
    bool failureLogged_ = false;
};

}  // namespace Platform
