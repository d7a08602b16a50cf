#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The persistent preference store: typed int, float and string entries (kinds kept apart), held in
// memory and flushed by Save in one SQLite transaction. Saved at quit and when the app is paused.
// Main thread only.
class Prefs {
public:
    // Opens (or creates) the store file; a damaged file is set aside under a new name, logged, and the
    // game starts with defaults. Values set before Open stay, as changes not yet saved. A file that
    // cannot be opened now (missing folder, no permission, full disk) is logged and tried again by
    // Save; what it holds is still read when it can be.
    // Called by the application at start-up and by tests.
    static void Open(const std::filesystem::path& file);
    // Saves what is pending, then forgets the store and every value.
    static void Close();
    [[nodiscard]] static bool IsOpen();

    static void SetInt(std::string_view key, int value);
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // A figure that only rises (a record, a count of records): set here, and saved as the higher of
    // this value and the file's, so a second game on the same store never lowers it. The save takes
    // the file's value when it is the higher.
    static void RaiseInt(std::string_view key, int value);
    static void RaiseFloat(std::string_view key, float value);
    // The figure a text entry stands for, or none when the text holds none (it is then no figure to
    // keep over a raised one).
    using TextFigure = std::optional<std::int64_t> (*)(std::string_view text);
    // A text that stands for a figure that only rises (an obscured record): saved as whichever of this
    // text and the file's stands for the higher figure, as RaiseInt does for numbers.
    static void RaiseString(std::string_view key, std::string_view value, TextFigure figure);
    // A count that other games on the same store add to as well: saved as the file's count plus what
    // this session added since its last save, so two games counting at once both count.
    static void AddInt(std::string_view key, int amount);
    static void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    [[nodiscard]] static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the changes since the last save; a failed write keeps them in memory for the next Save.
    // A file deleted or replaced since it was opened is made again (folder included) with every value.
    // Returns whether the store on disk now matches memory.
    static bool Save();
};

}  // namespace Engine
