/*
 * A table of files, from ordinary ones to a FIFO and a device, is read through BoundedFile::Read
 * with a 1024-byte limit. Every case gets its own temporary folder, makes its file there and
 * compares both the returned text and the reason given for a refusal. A separate test covers the
 * wording of sizes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/system/BoundedFile.h"
#include "tests/support/TempFolder.h"

namespace Engine {
namespace {

struct FileCase {
    const char* name;
    // Makes the file to read in the folder and returns its path.
    std::filesystem::path (*make)(const std::filesystem::path& folder);
    // An empty string and nullopt are different results: an empty file is read successfully as "".
    std::optional<std::string> text;  // what Read returns, or nothing
    const char* problem;              // else why
};

std::filesystem::path Written(const std::filesystem::path& folder, const std::string& text) {
    const std::filesystem::path file = folder / "file";
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned. Binary mode keeps the length exact.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

constexpr std::size_t limit = 1024;

// The limit is inclusive: 1024 bytes are read, 1025 are refused.
const FileCase cases[] = {
    {"Small", [](const std::filesystem::path& f) { return Written(f, "hello"); }, "hello", ""},
    {"Empty", [](const std::filesystem::path& f) { return Written(f, ""); }, "", ""},
    {"ExactlyTheLimit", [](const std::filesystem::path& f) { return Written(f, std::string(limit, 'x')); },
     std::string(limit, 'x'), ""},
    {"OneByteOver", [](const std::filesystem::path& f) { return Written(f, std::string(limit + 1, 'x')); },
     std::nullopt, "is larger than the 1 KiB limit"},
    // Sparse: the size is refused before a byte is read.
    {"HundredMebibytes",
     [](const std::filesystem::path& f) {
         const std::filesystem::path file = Written(f, "");
         std::filesystem::resize_file(file, std::uintmax_t{100} << 20);
         return file;
     },
     std::nullopt, "is larger than the 1 KiB limit"},
    {"Missing", [](const std::filesystem::path& f) { return f / "missing"; }, std::nullopt, "not found"},
    {"Fifo",
     [](const std::filesystem::path& f) {
         const std::filesystem::path file = f / "fifo";
         // Opening a FIFO for reading normally blocks until a writer appears, and none does here,
         // so a reader that opened it that way would hang.
         mkfifo(file.c_str(), 0600);
         return file;
     },
     std::nullopt, "is not a regular file"},
    {"EndlessDevice", [](const std::filesystem::path&) { return std::filesystem::path("/dev/zero"); },
     std::nullopt, "is not a regular file"},
    {"Folder", [](const std::filesystem::path& f) { return f; }, std::nullopt, "is not a regular file"},
};

class BoundedFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(BoundedFileTest, ReadsOnlyRegularFilesUpToTheLimit) {
    Testing::TempFolder folder;
    const FileCase& c = GetParam();
    std::string problem;
    EXPECT_EQ(BoundedFile::Read(c.make(folder.path()), limit, problem), c.text);
    // On success the expected problem is "", so Read must not leave a message behind.
    EXPECT_EQ(problem, c.problem);
}

INSTANTIATE_TEST_SUITE_P(Files, BoundedFileTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<FileCase>& test) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // case names have no spaces.
                             return std::string(test.param.name);
                         });

TEST(BoundedFileSizeText, NamesSizesInTheirLargestWholeUnit) {
    EXPECT_EQ(BoundedFile::SizeText(16U << 20), "16 MiB");
    EXPECT_EQ(BoundedFile::SizeText(512U << 10), "512 KiB");
    // 1500 is 1 KiB and 476 bytes, not a whole number of KiB, so it stays in bytes rather than
    // being rounded.
    EXPECT_EQ(BoundedFile::SizeText(1500), "1500 bytes");
}

}  // namespace
}  // namespace Engine
