/*
 * Computes the simulation version over edited copies of the shipped assets and compares each with
 * the version of a copy that went through the same steps as the baseline. The asset root is shared
 * static state: it is pointed at the copy while the version is computed and then put back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/scene/AssetDatabase.h"
#include "game/replay/SimulationVersion.h"
#include "tests/support/TempFolder.h"

namespace Halvex::Spiralrun {
namespace {

// A copy of the shipped assets with one file edited: `from` replaced by `to` in it.
std::string VersionWithEdit(const std::string& file, const std::string& from, const std::string& to) {
    // Each call starts from its own copy, so edits do not add up and the shipped files stay as
    // they are.
    const Testing::TempFolder copy("simulation");
    const std::filesystem::path shipped = std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "assets";
    std::filesystem::copy(shipped, copy.path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path edited = copy.path() / file;
    std::string text;
    {
        // The inner block closes the reader before the same path is opened for writing.
        std::ifstream in(edited);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Only the first match is replaced: turning "0" into "1" changes a single digit, wherever it
    // first occurs in the file.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << file << " has no " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    // The temporary stream closes at the end of this statement, so the edit is on disk before the
    // version is computed.
    std::ofstream(edited, std::ios::trunc) << text;
    const std::filesystem::path before = Engine::AssetDatabase::Root();
    Engine::AssetDatabase::SetRoot(copy.path());
    std::string version = SimulationVersion::Current();
    Engine::AssetDatabase::SetRoot(before);
    return version;
}

struct EditCase {
    const char* what;
    const char* file;
    const char* from;
    const char* to;
    bool changesTheRun;
};

TEST(SimulationVersionTest, OnlyAnEditThatCanChangeARunChangesTheVersion) {
    const std::string shipped = VersionWithEdit("scenes/Game.json", "", "");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: a revision of 7 would require a version beginning with "7.".
    EXPECT_EQ(shipped.rfind(std::to_string(SimulationVersion::codeRevision) + ".", 0), 0U) << shipped;
    // The last case adds nothing but whitespace, so a version taken from the raw bytes of the
    // scene file would fail it.
    const EditCase cases[] = {
        {"the craft's steering speed", "scenes/Game.json", "\"baseSteerSpeed\": 80", "\"baseSteerSpeed\": 81",
         true},
        {"the tube's bend", "scenes/Game.json", "\"bendAmp\": 10", "\"bendAmp\": 11", true},
        {"a piece's layout", "prefabs/WallSingle.json", "0", "1", true},
        {"a collision shape", "meshes/Block.json", "1", "2", true},
        {"the camera's field of view", "scenes/Game.json", "\"fieldOfView\": 62", "\"fieldOfView\": 70",
         false},
        {"a translation", "i18n/de.json", "\"", "\" ", false},
        {"a file's layout only", "scenes/Game.json", "{", "{\n  ", false},
    };
    for (const EditCase& edit : cases) {
        const std::string version = VersionWithEdit(edit.file, edit.from, edit.to);
        if (edit.changesTheRun)
            EXPECT_NE(version, shipped) << edit.what;
        else
            EXPECT_EQ(version, shipped) << edit.what;
    }
}

}  // namespace
}  // namespace Halvex::Spiralrun
