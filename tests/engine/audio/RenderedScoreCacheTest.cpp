/*
 * Checks the file that keeps a rendered score's samples between runs: what is written reads back
 * equal, and what doesn't match is refused. A cache object is tied to a path, a key made from the
 * score's text and a sample count, and Read holds the file against the last two. Read reports
 * through its text argument and Write through its result, where an empty string means that nothing
 * went wrong.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/RenderedScoreCache.h"
#include "tests/support/TempFolder.h"

namespace {

using Engine::RenderedScoreCache;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// caller reads them.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class RenderedScoreCacheTest : public ::testing::Test {
protected:
    Testing::TempFolder folder{"score-cache"};
    std::uint64_t key = RenderedScoreCache::KeyOf(R"({"kind":"synth","beats":4})");
    std::vector<float> samples{0.0f, 0.25f, -0.5f, 0.75f, -1.0f, 0.125f};
    // Must stay below key and samples: members are initialized in order of declaration, and this
    // one reads both. The "cache" folder does not exist yet, so the first Write has to make it.
    RenderedScoreCache cache{RenderedScoreCache::FileFor(folder / "cache", "Tune", key), key, samples.size()};
};

TEST_F(RenderedScoreCacheTest, KeepsARenderAndGivesItBackWhole) {
    std::string problem;
    // A missing file gives no samples and no problem text, which tells a first run from a damaged
    // file.
    EXPECT_FALSE(cache.Read(problem));
    EXPECT_EQ(problem, "") << "no file is no problem";
    ASSERT_EQ(cache.Write(samples), "") << "the folder is made on the way";
    const auto read = cache.Read(problem);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, samples);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "cache"), {}), 1)
        << "nothing half-written is left beside it";
}

TEST_F(RenderedScoreCacheTest, KeysFollowTheScoreTextAndNameTheFile) {
    EXPECT_EQ(key, RenderedScoreCache::KeyOf(R"({"kind":"synth","beats":4})"));
    EXPECT_NE(key, RenderedScoreCache::KeyOf(R"({"kind":"synth","beats":5})"));
    // The key is written as 16 hexadecimal digits padded with zeros, so 0xabc becomes
    // 0000000000000abc.
    EXPECT_EQ(RenderedScoreCache::FileFor("/c", "Tune", 0xabcull), "/c/Tune-0000000000000abc.pcm");
}

struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
};

// Each entry changes the bytes of a valid file. Flipping bits with XOR alters a byte whatever its
// value was, so no entry can leave the file as it was.
const Damage damages[] = {
    {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() - 3); }},
    {"one sample bit flipped", [](std::string& bytes) { bytes[bytes.size() - 5] ^= 0x10; }},
    {"bytes after the end", [](std::string& bytes) { bytes += "more"; }},
    {"not a render at all", [](std::string& bytes) { bytes = "{\"hello\": 1}"; }},
    {"empty", [](std::string& bytes) { bytes.clear(); }},
    {"header of another score", [](std::string& bytes) { bytes[16] ^= 0x01; }},
    {"another sample count", [](std::string& bytes) { bytes[24] ^= 0x01; }},
    {"another synthesizer", [](std::string& bytes) { bytes[8] ^= 0x7f; }},
};

TEST_F(RenderedScoreCacheTest, ADamagedOrForeignFileIsRefusedWithAReasonAndReplacedByTheNextWrite) {
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // A fresh write in each round keeps one kind of damage from adding to the last.
        ASSERT_EQ(cache.Write(samples), "");
        std::string bytes = ReadAll(cache.file());
        damage.apply(bytes);
        WriteAll(cache.file(), bytes);
        std::string problem;
        EXPECT_FALSE(cache.Read(problem));
        EXPECT_NE(problem, "");
        ASSERT_EQ(cache.Write(samples), "");
        const auto again = cache.Read(problem);
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, samples);
    }
}

TEST_F(RenderedScoreCacheTest, AFileOfAnotherKeyOrLengthIsNotThisScoresRender) {
    ASSERT_EQ(cache.Write(samples), "");
    std::string problem;
    // The file is intact here; only the expected key, and then the expected count of 7 instead of
    // 6, differ from what it holds.
    EXPECT_FALSE(RenderedScoreCache(cache.file(), key + 1, samples.size()).Read(problem));
    EXPECT_NE(problem, "");
    EXPECT_FALSE(RenderedScoreCache(cache.file(), key, samples.size() + 1).Read(problem));
    EXPECT_NE(problem, "");
}

TEST_F(RenderedScoreCacheTest, AnUnwritableFolderIsReportedNotThrown) {
    // A plain file in the folder's place makes creating the folder fail even for a user whom
    // permissions would not stop.
    WriteAll(folder / "blocked", "a file where the folder should be");
    const RenderedScoreCache blocked(RenderedScoreCache::FileFor(folder / "blocked", "Tune", key), key,
                                     samples.size());
    EXPECT_NE(blocked.Write(samples), "");
}

}  // namespace
