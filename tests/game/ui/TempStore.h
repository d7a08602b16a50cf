#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/system/Prefs.h"
#include "tests/support/TempFolder.h"

namespace Testing {

// A preference store file of the current test's own, removed with it. Relaunch reads it back from
// disk, as the next start of the game would.
class TempStore {
public:
    TempStore() { Engine::Prefs::Open(file_); }
    ~TempStore() { Engine::Prefs::Close(); }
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
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_.path(); }
    // The store file in use now.
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

private:
    TempFolder folder_{"store"};
    std::filesystem::path file_ = folder_ / "prefs.db";
    int launches_ = 0;
};

// A one-pixel picture to tell images apart by identity.
inline std::shared_ptr<Engine::Sprite> Picture() {
    return Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(1, 1));
}

}  // namespace Testing
