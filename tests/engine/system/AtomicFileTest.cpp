#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
}  // namespace Engine
