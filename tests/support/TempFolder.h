#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace Testing {

// A fresh folder under the system's temporary folder, removed with everything in it when this goes.
// Hold one for as long as a test needs its files: a fixture member lasts the whole test, restarts
// included. Named spiralrun-<process id>-<label>-<random>, so suites run side by side never share one.
class TempFolder {
public:
    // `label` says in the folder's name what it is for ("prefs", "assets").
    explicit TempFolder(std::string_view label = "test") {
        const std::string name =
            "spiralrun-" + std::to_string(::getpid()) + "-" + std::string(label) + "-XXXXXX";
        std::string pattern = (std::filesystem::temp_directory_path() / name).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make the temporary folder " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};

}  // namespace Testing
