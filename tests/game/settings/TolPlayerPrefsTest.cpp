/*
 * Pins the stored form of TolPlayerPrefs byte by byte, then its reading and flushing. An integer
 * is kept as a string entry: the key gets a hash in front, and the text is a hash of the value, a
 * dollar sign and the value. Strings keep their plain key. Reading ignores the stored hash and
 * warns only when an entry is present but gives no usable number. The log captures those warnings,
 * and copies of the files on disk show what was really written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/system/Prefs.h"
#include "game/settings/TolPlayerPrefs.h"
#include "tests/support/TempFolder.h"

namespace Tol {
namespace {

namespace fs = std::filesystem;
using Engine::Prefs;

// A fresh store file per test, closed and removed afterwards.
class TolPlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override { Prefs::Open(storeFile); }
    // Runs before the members are destroyed, so the store is closed by the time its folder goes.
    void TearDown() override { Prefs::Close(); }
    // Goes on with a copy of the store's files as they are on disk now, without saving anything first.
    void ReopenCopyOfDisk() {
        // A new numbered folder per call, copy1 and then copy2, so a copy never lands on the store
        // that is still open.
        const fs::path copy = folder / ("copy" + std::to_string(++copies)) / "prefs.db";
        fs::create_directories(copy.parent_path());
        // The -wal file is where SQLite keeps committed changes not yet moved into the main file;
        // without it, a recent write could be absent from the copy.
        for (const char* suffix : {"", "-wal"}) {
            const fs::path file = storeFile.string() + suffix;
            if (fs::exists(file)) fs::copy_file(file, copy.string() + suffix);
        }
        // Closing comes after copying, because closing could itself write pending data and hide a
        // setter that did not flush.
        Prefs::Close();
        Prefs::Open(copy);
        // A later call in the same test starts from this copy, so earlier values carry over from
        // one to the next.
        storeFile = copy;
    }

    Testing::TempFolder folder{"tol-prefs"};
    // Built from folder, so it has to be declared after it.
    fs::path storeFile = folder / "prefs.db";
    int copies = 0;
    Engine::LogCapture log;
};

TEST_F(TolPlayerPrefsTest, EntryKeysPrefixTheHashOfTheKeysUtf16Units) {
    struct Case {
        std::string key;
        std::string entry;
    };
    // The decimal hash stands directly before the key, with no separator. A changed hash would
    // make entries already in a store unreachable, so the numbers are fixed here. The last row
    // gives its length of 5 because a plain literal would end at the zero; its hash covers only
    // ab, yet all five characters follow it.
    const Case cases[] = {
        {"", "371857150"},
        {"a", "372029373a"},
        {"abc", "1099313834abc"},
        {"Dngdrqgckbffxtkoyplvdthq", "740973497Dngdrqgckbffxtkoyplvdthq"},
        {"\xC3\xA9", "372029253\xC3\xA9"},                                    // one unit, two UTF-8 bytes
        {"\xF0\x9F\x98\x80", "1126268081\xF0\x9F\x98\x80"},                   // a surrogate pair
        {std::string("ab\0cd", 5), "1093630535" + std::string("ab\0cd", 5)},  // the hash stops at a zero unit
    };
    for (const Case& c : cases)
        EXPECT_EQ(TolPlayerPrefs::GetKey(c.key), c.entry) << "key \"" << c.key << "\"";
}

TEST_F(TolPlayerPrefsTest, EntryTextsCarryTheValueAndItsFoldedHash) {
    struct Case32 {
        std::int32_t value;
        std::string text;
    };
    // For 32 bits the hash is the value itself, sign included, so both halves of the text are
    // equal.
    for (const Case32& c : {Case32{5, "5$5"}, Case32{-7, "-7$-7"}, Case32{0, "0$0"},
                            Case32{std::numeric_limits<std::int32_t>::min(), "-2147483648$-2147483648"}}) {
        EXPECT_EQ(TolPlayerPrefs::GetValue(c.value), c.text);
    }
    struct Case64 {
        std::int64_t value;
        std::string text;
    };
    // For 64 bits the hash is the low half XOR the high half, read as a signed 32-bit number.
    // 4294967301 has high half 1 and low half 5, which gives 4. For -1 both halves are all ones
    // and cancel to 0; for -7 only the low bits differ, which gives 6.
    for (const Case64& c :
         {Case64{4294967301, "4$4294967301"}, Case64{-1, "0$-1"}, Case64{-7, "6$-7"},
          Case64{-4294967296, "-1$-4294967296"},
          Case64{std::numeric_limits<std::int64_t>::max(), "-2147483648$9223372036854775807"},
          Case64{std::numeric_limits<std::int64_t>::min(), "-2147483648$-9223372036854775808"}}) {
        EXPECT_EQ(TolPlayerPrefs::GetLongValue(c.value), c.text);
    }
}

TEST_F(TolPlayerPrefsTest, SetIntFilesAStringEntryUnderTheDisguisedKeyOnly) {
    TolPlayerPrefs::SetInt("abc", 5);
    EXPECT_EQ(Prefs::GetString("1099313834abc"), "5$5");
    EXPECT_EQ(Prefs::GetInt("1099313834abc", -1), -1) << "never the store's integer kind";
    EXPECT_FALSE(Prefs::HasKey("abc"));
    EXPECT_EQ(TolPlayerPrefs::GetInt("abc"), 5);
    // GetString looks under the plain key, where SetInt wrote nothing.
    EXPECT_EQ(TolPlayerPrefs::GetString("abc"), "");
}

TEST_F(TolPlayerPrefsTest, ValuesRoundTripInBothWidthsAndAcrossThem) {
    for (const std::int32_t value : {0, 1, -7, 2024, std::numeric_limits<std::int32_t>::max(),
                                     std::numeric_limits<std::int32_t>::min()}) {
        // An entry written as 32 bits must also read as 64: the text -7$-7 gives -7 either way.
        TolPlayerPrefs::SetInt("score", value);
        EXPECT_EQ(TolPlayerPrefs::GetInt("score"), value);
        EXPECT_EQ(TolPlayerPrefs::GetLong("score"), value);
    }
    for (const std::int64_t value :
         {std::int64_t{-7}, std::int64_t{4294967301}, std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min()}) {
        TolPlayerPrefs::SetLong("k", value);
        EXPECT_EQ(TolPlayerPrefs::GetLong("k"), value);
    }
    TolPlayerPrefs::SetLong("k", -7);
    // The 64-bit form of -7 has 6 as its hash, while SetInt would write -7 there. GetInt reads it
    // all the same, since it parses only the value piece.
    EXPECT_EQ(Prefs::GetString(TolPlayerPrefs::GetKey("k")), "6$-7");
    EXPECT_EQ(TolPlayerPrefs::GetInt("k"), -7);
}

TEST_F(TolPlayerPrefsTest, AbsentKeysReadAsZeroQuietly) {
    // Opening the store happens while the log is already capturing, so its lines are dropped
    // first.
    log.Clear();
    EXPECT_EQ(TolPlayerPrefs::GetInt("never written"), 0);
    EXPECT_EQ(TolPlayerPrefs::GetLong("never written"), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TolPlayerPrefsTest, ReadsTolerateDamagedEntries) {
    struct Case {
        std::string text;
        std::int32_t asInt;
        std::int64_t asLong;
        bool damaged;  // worth a warning: present, but no usable value
    };
    // The value is the second piece, so 1$2$3 reads as 2. Whitespace around it and one leading
    // sign are accepted. Ranges are checked per width: 2147483648 is one above the 32-bit maximum,
    // so GetInt gives 0 while GetLong returns it. Such a row still counts as damaged, because one
    // of the two reads warns.
    const Case cases[] = {
        {"7", 0, 0, true},
        {"$", 0, 0, true},
        {"5$", 0, 0, true},
        {"3$5", 5, 5, false},  // the stored hash is not checked
        {"1$2$3", 2, 2, false},
        {"$9", 9, 9, false},
        {"5$abc", 0, 0, true},
        {"5$2147483648", 0, 2147483648, true},
        {"5$-2147483648", std::numeric_limits<std::int32_t>::min(), -2147483648, false},
        {"5$9223372036854775808", 0, 0, true},
        {"5$-9223372036854775808", 0, std::numeric_limits<std::int64_t>::min(), true},
        {"5$ \t-12\r\n", -12, -12, false},
        {"5$+7", 7, 7, false},
        {"5$+-7", 0, 0, true},
        {"5$1 2", 0, 0, true},
        {"5$0x10", 0, 0, true},
        {"5$\xD9\xA3", 0, 0, true},  // a digit, but not an ASCII one
    };
    const std::string entry = TolPlayerPrefs::GetKey("k");
    for (const Case& c : cases) {
        Prefs::SetString(entry, c.text);
        // Clearing on each pass means a damaged row needs a warning of its own, even though the
        // rows share one entry key.
        log.Clear();
        EXPECT_EQ(TolPlayerPrefs::GetInt("k"), c.asInt) << "text \"" << c.text << "\"";
        EXPECT_EQ(TolPlayerPrefs::GetLong("k"), c.asLong) << "text \"" << c.text << "\"";
        const bool warned = log.Count(Engine::LogLevel::Warning, entry) > 0;
        EXPECT_EQ(warned, c.damaged) << "text \"" << c.text << "\"";
    }
}

TEST_F(TolPlayerPrefsTest, PlainStringsUseTheUnchangedKeyApartFromTheDisguisedEntry) {
    // Both values live side by side: the integer under the hashed key, the string under name
    // itself.
    TolPlayerPrefs::SetInt("name", 3);
    TolPlayerPrefs::SetString("name", "Ada");
    EXPECT_EQ(Prefs::GetString("name"), "Ada");
    EXPECT_EQ(TolPlayerPrefs::GetString("name"), "Ada");
    EXPECT_EQ(TolPlayerPrefs::GetInt("name"), 3);
    EXPECT_EQ(TolPlayerPrefs::GetString("missing"), "");
}

TEST_F(TolPlayerPrefsTest, EveryWriteReachesTheFileAtOnce) {
    TolPlayerPrefs::SetInt("abc", 5);
    ReopenCopyOfDisk();
    EXPECT_EQ(TolPlayerPrefs::GetInt("abc"), 5);

    TolPlayerPrefs::SetLong("big", 4294967301);
    ReopenCopyOfDisk();
    EXPECT_EQ(TolPlayerPrefs::GetLong("big"), 4294967301);

    TolPlayerPrefs::SetString("plain", "kept");
    ReopenCopyOfDisk();
    EXPECT_EQ(TolPlayerPrefs::GetString("plain"), "kept");

    Prefs::SetInt("soundToggleKey", 1);
    // Written straight through Prefs, this entry needs an explicit Save; the TolPlayerPrefs
    // setters above did without one.
    Prefs::Save();
    TolPlayerPrefs::Reset();
    EXPECT_EQ(TolPlayerPrefs::GetInt("abc"), 0);
    EXPECT_FALSE(Prefs::HasKey("soundToggleKey")) << "plain settings go too";
    // The checks before this call saw only the open store. Reading a copy of the disk shows that
    // Reset flushes the removal itself, and that big and plain, carried over from the earlier
    // copies, are gone as well.
    ReopenCopyOfDisk();
    EXPECT_EQ(TolPlayerPrefs::GetInt("abc"), 0);
    EXPECT_EQ(TolPlayerPrefs::GetLong("big"), 0);
    EXPECT_EQ(TolPlayerPrefs::GetString("plain"), "");
    EXPECT_FALSE(Prefs::HasKey("soundToggleKey"));
}

}  // namespace
}  // namespace Tol
