#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Testing {

// A preference store file of the current test's own, removed with it. Relaunch reads it back from
// disk, as the next start of the game would.
class TempStore {
  public:
    TempStore() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("menus-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        file_ = folder_ / "prefs.db";
        Engine::Prefs::Open(file_);
    }
    ~TempStore() {
        Engine::Prefs::Close();
        std::filesystem::remove_all(folder_);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    // Goes on with a copy of the store as it is on disk now: what was not saved is lost.
    void Relaunch() {
        const std::filesystem::path copy = folder_ / ("launch" + std::to_string(++launches_)) / "prefs.db";
        std::filesystem::create_directories(copy.parent_path());
        for (const char* suffix : {"", "-wal"}) {
            const std::filesystem::path file = file_.string() + suffix;
            if (std::filesystem::exists(file)) std::filesystem::copy_file(file, copy.string() + suffix);
        }
        Engine::Prefs::Close();
        Engine::Prefs::Open(copy);
        file_ = copy;
    }
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
    int launches_ = 0;
};

// A one-pixel picture to tell images apart by identity.
inline std::shared_ptr<Engine::Sprite> Picture() {
    return Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(1, 1));
}

}  // namespace Testing
