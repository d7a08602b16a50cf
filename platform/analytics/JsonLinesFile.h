#pragma once

#include <filesystem>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

// A file that grows by one JSON object per line. A failed write is logged once per file and the
// record is dropped; earlier lines are never rewritten.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path file);

    void Append(const nlohmann::json& record);
    [[nodiscard]] const std::filesystem::path& path() const { return file_; }

private:
    std::filesystem::path file_;
    bool failureLogged_ = false;
};

}  // namespace Platform
