// The preference store's file as found on disk at start-up, with any bytes in it. Opening must never
// crash, a file that is not a healthy store must be set aside intact, and a save after the open must
// come back on the next start.
// Input: the bytes of the store file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/system/Prefs.h"
#include "game/settings/TolPlayerPrefs.h"

namespace {

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "prefs file fuzz: %s\n", what);
    std::abort();
}

std::filesystem::path Folder() {
    return std::filesystem::temp_directory_path() / ("spiralrun-fuzz-prefs-" + std::to_string(::getpid()));
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A store that was set aside keeps exactly the bytes it had.
void CheckSetAsideFilesIntact(const std::filesystem::path& folder, std::string_view original) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.db.damaged") && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos && Contents(entry.path()) != original) {
            Fault("a damaged store was changed before it was set aside");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view original(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path folder = Folder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.db";
    std::ofstream(file, std::ios::binary)
        .write(original.data(), static_cast<std::streamsize>(original.size()));

    Engine::Prefs::Open(file);
    static_cast<void>(Tol::TolPlayerPrefs::GetInt("best"));
    static_cast<void>(Tol::TolPlayerPrefs::GetLong("total"));
    static_cast<void>(Engine::Prefs::GetFloat("volume"));
    static_cast<void>(Engine::Prefs::GetString("language"));
    Engine::Prefs::SetInt("fuzz.marker", 7);
    const bool saved = Engine::Prefs::Save();
    Engine::Prefs::Close();
    CheckSetAsideFilesIntact(folder, original);

    Engine::Prefs::Open(file);
    if (saved && Engine::Prefs::GetInt("fuzz.marker") != 7) Fault("a saved value was lost on the next open");
    Engine::Prefs::Close();
    std::filesystem::remove_all(folder);
    return 0;
}
