#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/system/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace Engine {
namespace {

using Durability = AtomicFile::Durability;

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything in the folder but `file`: what a write may have left beside it.
int OthersIn(const std::filesystem::path& folder, const std::filesystem::path& file) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.path() != file;
    return count;
}

TEST(AtomicFileTest, ThePiecesReplaceTheOldContentWholeAndNothingIsLeftBeside) {
    for (const Durability durability : {Durability::Cached, Durability::Saved}) {
        Testing::TempFolder folder{"atomic"};
        const std::filesystem::path file = folder / "store.json";
        std::ofstream(file) << "an older and longer content than the new one";
        const std::string large(3 << 20, 'x');  // more than one write call takes at a time
        EXPECT_EQ(AtomicFile::Replace(file, {"head:", large, ":tail"}, durability), "");
        EXPECT_EQ(Contents(file), "head:" + large + ":tail");
        EXPECT_EQ(AtomicFile::Replace(file, {}, durability), "");
        EXPECT_EQ(Contents(file), "") << "no pieces is an empty file";
        EXPECT_EQ(OthersIn(folder.path(), file), 0);
    }
}

struct FailureCase {
    const char* name;
    // Spoils the place of `file` in `folder`; returns the file to write.
    std::filesystem::path (*spoil)(const std::filesystem::path& folder);
    const char* problem;
    const char* kept;  // what was at the place, still there
};

const FailureCase failures[] = {
    {"the folder is a file",
     [](const std::filesystem::path& folder) {
         std::ofstream(folder / "data") << "a file where the folder should be";
         return folder / "data" / "store.json";
     },
     "cannot write ", "data"},
    {"the file's place is a folder",
     [](const std::filesystem::path& folder) {
         std::filesystem::create_directories(folder / "store.json" / "inside");
         return folder / "store.json";
     },
     "cannot replace ", "store.json/inside"},
};

TEST(AtomicFileTest, AFailedWriteSaysWhereLeavesThePlaceAsItWasAndNothingBeside) {
    for (const FailureCase& c : failures) {
        SCOPED_TRACE(c.name);
        Testing::TempFolder folder{"atomic"};
        const std::filesystem::path file = c.spoil(folder.path());
        const std::string problem = AtomicFile::Replace(file, {"new"}, Durability::Saved);
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        EXPECT_NE(problem.find(file.string()), std::string::npos) << "names the file: " << problem;
        EXPECT_TRUE(std::filesystem::exists(folder / c.kept));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
            EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
        }
    }
}

// A pid no process has: a child that has ended and been reaped.
pid_t GonePid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// What a kill leaves beside a file is removed at the next start, whoever's it was, unless its writer
// still runs (and wrote it within the hour); nothing else in the folder is touched.
TEST(AtomicFileTest, LeftoversOfGoneWritersAreRemovedAndALiveGamesAreKept) {
    Testing::TempFolder folder;
    const std::string gone = std::to_string(GonePid());
    const std::string live = std::to_string(getpid());
    const auto make = [&](const std::string& name) {
        std::ofstream(folder / name) << "half";
        return folder / name;
    };
    const std::vector<std::filesystem::path> removed = {
        make("prefs.sqlite3." + gone + ".0123456789abcdef.partial"),
        make("replay." + gone + ".partial"),  // the older name
    };
    const std::filesystem::path oldButLive = make("cache." + live + ".fedcba9876543210.partial");
    std::filesystem::last_write_time(oldButLive,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    const std::vector<std::filesystem::path> kept = {
        make("notes." + live + ".0011223344556677.partial"),
        make("prefs.sqlite3"),
        make("no-pid.partial-not"),
    };
    std::filesystem::create_directory(folder / ("dir." + gone + ".partial"));
    EXPECT_EQ(AtomicFile::RemoveLeftovers(folder.path()), 3U);
    for (const auto& file : removed) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    EXPECT_FALSE(std::filesystem::exists(oldButLive)) << "older than an hour";
    for (const auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(std::filesystem::is_directory(folder / ("dir." + gone + ".partial")));
}

// The file beside is made afresh under a name nobody can know beforehand: a link planted at the
// name an older build used is never followed, and two writes never use the same name.
TEST(AtomicFileTest, TheFileBesideIsNeverAPlantedLink) {
    Testing::TempFolder folder;
    const std::filesystem::path target = folder / "someone-elses-file";
    std::ofstream(target) << "theirs";
    const std::filesystem::path file = folder / "scores.bin";
    std::filesystem::create_symlink(target, folder / ("scores.bin." + std::to_string(getpid()) + ".partial"));
    EXPECT_EQ(AtomicFile::Replace(file, {"ours"}, Durability::Saved), "");
    EXPECT_EQ(Contents(target), "theirs");
    EXPECT_EQ(Contents(file), "ours");
}

}  // namespace
}  // namespace Engine
