#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/system/Prefs.h"
#include "tests/support/TempFolder.h"

namespace Engine {
namespace {

using namespace std::string_literals;

// Copies raw bytes, nul included. A file that cannot be opened gives an empty string, so it looks
// the same as an empty file.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opening truncates what was there. The stream is a temporary, so the bytes are flushed and the
// file closed before the function returns.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second, independent connection: what another process would find in the file.
class RawStore {
public:
    // The result of the open is not kept: a store that could not be opened shows up later as
    // nullopt from Text or false from Execute.
    explicit RawStore(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
    // Closing rolls back a transaction still open here. A temporary RawStore closes at the end of
    // its expression, so it holds no lock when the next Prefs call runs.
    ~RawStore() { sqlite3_close(db_); }
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    // The first column of the first row, or nullopt when there is none or the query failed.
    std::optional<std::string> Text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            // Copied before sqlite3_finalize, which frees the column's memory. SQL NULL becomes an
            // empty string, leaving nullopt for no row or an error; a stored integer 12 comes back
            // as the text "12".
            result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(statement);
        return result;
    }
    bool Execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

// Finds the stores that Prefs moved aside by their name: prefs.db gives the prefix
// prefs.db.damaged-. Their -wal and -shm companions are left out, so the size of the result is the
// number of stores set aside. The order is that of the directory listing, which is unspecified,
// and the folder must exist or the iterator throws.
std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = file.filename().string() + ".damaged-";
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

class PrefsTest : public testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the store is closed before folder_ goes.
    void TearDown() override { Prefs::Close(); }
    // Closing first makes the reads that follow come from the file. Close also saves, so a test
    // about Save has to check its result before calling this.
    void Reopen() {
        Prefs::Close();
        Prefs::Open(file_);
    }

    Testing::TempFolder folder_;
    // Initialised from folder_, so it must stay declared after it.
    std::filesystem::path file_ = folder_ / "prefs.db";
};

// What every kind of entry must do, whatever it holds.
template <typename T>
struct Kind;
template <>
struct Kind<int> {
    static void Set(std::string_view key, int value) { Prefs::SetInt(key, value); }
    static int Get(std::string_view key, int fallback) { return Prefs::GetInt(key, fallback); }
    static std::vector<int> Samples() { return {0, 1, -1, 42, INT_MIN, INT_MAX}; }
    // As for the other kinds, the fallback is not among the samples, so a lost entry cannot pass
    // for one that was read back.
    static int Fallback() { return -7; }
};
template <>
struct Kind<float> {
    static void Set(std::string_view key, float value) { Prefs::SetFloat(key, value); }
    static float Get(std::string_view key, float fallback) { return Prefs::GetFloat(key, fallback); }
    static std::vector<float> Samples() {
        // The comparison is exact, so rounding on the way to the file would show. 0.1f has no
        // exact binary form, and 1e-40f is subnormal, below the smallest normal float of about
        // 1.18e-38, so flushing it to zero would show too.
        return {0.0f,
                0.1f,
                -2.5f,
                1e-40f,
                std::numeric_limits<float>::max(),
                std::numeric_limits<float>::lowest()};
    }
    static float Fallback() { return 9.75f; }
};
template <>
struct Kind<std::string> {
    static void Set(std::string_view key, const std::string& value) { Prefs::SetString(key, value); }
    static std::string Get(std::string_view key, const std::string& fallback) {
        return Prefs::GetString(key, fallback);
    }
    static std::vector<std::string> Samples() {
        // The nul sample needs its s suffix, as a plain literal would end at the nul. The literal
        // before "de" is split because the hex escape would otherwise take in the d and e as
        // digits. The last sample would break a statement built by pasting the value into SQL.
        return {"",
                "plain",
                "with\0nul"s,
                "\xc3\xbcnic\xc3\xb8"
                "de",
                std::string(100000, 'x'),
                "1$2",
                "'); DROP TABLE prefs; --"};
    }
    static std::string Fallback() { return "fallback"; }
};

template <typename T>
class PrefsKindTest : public PrefsTest {};
using Kinds = testing::Types<int, float, std::string>;
TYPED_TEST_SUITE(PrefsKindTest, Kinds);

TYPED_TEST(PrefsKindTest, EverySampleSurvivesSaveAndReopen) {
    using K = Kind<TypeParam>;
    // file_ comes from a base class that depends on the template parameter, so it is found only
    // through this->.
    Prefs::Open(this->file_);
    const auto samples = K::Samples();
    // The index keeps the samples under separate keys; the quotes, question mark and semicolon
    // would upset SQL built from the bare key.
    for (std::size_t i = 0; i < samples.size(); ++i)
        K::Set("key " + std::to_string(i) + " '\"?;", samples[i]);
    ASSERT_TRUE(Prefs::Save());
    this->Reopen();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(K::Get("key " + std::to_string(i) + " '\"?;", K::Fallback()), samples[i]) << "sample " << i;
    }
}

TYPED_TEST(PrefsKindTest, MissingKeyGivesTheDefault) {
    using K = Kind<TypeParam>;
    Prefs::Open(this->file_);
    EXPECT_EQ(K::Get("absent", K::Fallback()), K::Fallback());
    EXPECT_FALSE(Prefs::HasKey("absent"));
    // Set and deleted with no save between, so the deletion must take effect in memory.
    K::Set("present", K::Samples()[1]);
    Prefs::DeleteKey("present");
    EXPECT_EQ(K::Get("present", K::Fallback()), K::Fallback());
}

TEST_F(PrefsTest, KindsAreKeptApartUnderOneKey) {
    Prefs::Open(file_);
    Prefs::SetInt("k", 5);
    EXPECT_TRUE(Prefs::HasKey("k"));
    EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("k", 0), 5);

    // Setting another kind replaces the entry under the key instead of adding a second one. The
    // checks after Reopen show that the old int is not left in the file either.
    Prefs::SetFloat("k", 2.5f);
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetFloat("k"), 2.5f);
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");
}

TEST_F(PrefsTest, OnlySaveWritesAndItWritesWithWriteAheadLogging) {
    Prefs::Open(file_);
    Prefs::SetInt("score", 12);
    RawStore disk(file_);
    // Text gives nullopt both for a missing row and for a missing table, so this holds whether or
    // not Open has already made the table.
    EXPECT_EQ(disk.Text("SELECT value FROM prefs WHERE key = 'score'"), std::nullopt);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(disk.Text("SELECT value FROM prefs WHERE key = 'score'"), "12");
    // Write-ahead mode is recorded in the database file, which is why a second connection can
    // report it.
    EXPECT_EQ(disk.Text("PRAGMA journal_mode"), "wal");

    Prefs::SetInt("score", 13);
    Prefs::SetInt("score", 12);  // back to what is saved
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(disk.Text("SELECT value FROM prefs WHERE key = 'score'"), "12");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheFile) {
    Prefs::Open(file_);
    Prefs::SetInt("a", 1);
    Prefs::SetFloat("b", 2.0f);
    Prefs::SetString("c", "three");
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetFloat("b"), 2.0f);

    // An entry set after DeleteAll but before the save must survive it: b and c go, d stays.
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    Prefs::SetInt("d", 4);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_EQ(Prefs::GetInt("d"), 4);
}

TEST_F(PrefsTest, ChangesBeforeOpenAndBeforeCloseAreNotLost) {
    Prefs::Open(file_);
    Prefs::SetInt("kept", 1);
    Prefs::SetInt("overridden", 1);
    Prefs::Close();

    // No store is open here, so these values live only in memory and Save returns false. At Open a
    // value set beforehand wins over the stored one: the file has 1 for "overridden", memory has
    // 2, and 2 is read.
    Prefs::SetInt("early", 2);
    Prefs::SetInt("overridden", 2);
    EXPECT_FALSE(Prefs::Save());
    Prefs::Open(file_);
    EXPECT_EQ(Prefs::GetInt("kept"), 1);
    EXPECT_EQ(Prefs::GetInt("early"), 2);
    EXPECT_EQ(Prefs::GetInt("overridden"), 2);
    // Open merged the values without writing them; the file gets the 2 when Reopen closes the
    // store.
    EXPECT_EQ(RawStore(file_).Text("SELECT value FROM prefs WHERE key = 'overridden'"), "1");
    Reopen();
    EXPECT_EQ(Prefs::GetInt("early"), 2);
    EXPECT_EQ(Prefs::GetInt("overridden"), 2);
}

TEST_F(PrefsTest, UnreadableRowsAreSkippedWithOneWarning) {
    Prefs::Open(file_);
    Prefs::SetInt("good", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    {
        RawStore disk(file_);
        // The columns are key, kind and value. The first row has text where a float belongs; the
        // second has an int above INT_MAX, 2147483647.
        ASSERT_TRUE(
            disk.Execute("INSERT INTO prefs VALUES ('wrong float', 1, 'text'), ('huge int', 0, 9999999999)"));
    }
    LogCapture log;
    Prefs::Open(file_);
    EXPECT_EQ(Prefs::GetInt("good"), 1);
    EXPECT_FALSE(Prefs::HasKey("wrong float"));
    EXPECT_FALSE(Prefs::HasKey("huge int"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "prefs: skipped 2 unreadable entries in " + file_.string()), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// 1e999 reads back from SQLite as infinity: a record nobody can beat. Any float the store cannot hold
// as a finite float is unreadable, and the keys are named, escaped, in the one warning.
TEST_F(PrefsTest, StoredFloatsThatAreNotFiniteFloatsAreUnreadable) {
    Prefs::Open(file_);
    Prefs::SetFloat("good", 2.5f);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    {
        RawStore disk(file_);
        // 1e300 is finite as the double SQLite stores but beyond the largest float, about 3.4e38,
        // so it is refused like the infinities. char(27) puts an escape character into a key.
        ASSERT_TRUE(
            disk.Execute("INSERT INTO prefs VALUES ('infinite', 1, 1e999), ('below', 1, -1e999), "
                         "('beyond float', 1, 1e300), (char(27) || '[2J', 1, 1e999)"));
    }
    LogCapture log;
    Prefs::Open(file_);
    EXPECT_EQ(Prefs::GetFloat("good"), 2.5f);
    for (const char* key : {"infinite", "below", "beyond float"}) EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_EQ(log.Count(LogLevel::Warning, "prefs: skipped 4 unreadable entries in " + file_.string()), 1);
    EXPECT_TRUE(log.Contains("\\x1b[2J")) << "keys from the file are escaped";
    // A terminal showing the raw bytes would take them as a command to clear the screen.
    EXPECT_FALSE(log.Contains("\x1b[2J"));
    // Four rows were skipped, so the warning names three keys and counts the fourth.
    EXPECT_TRUE(log.Contains("and 1 more"));
}

// Another program broke the table's rules for one row (quick_check reports it); the file is sound,
// so the good rows stay and nothing is set aside.
TEST_F(PrefsTest, ARowAgainstTheTableRulesKeepsTheOtherRows) {
    Prefs::Open(file_);
    Prefs::SetFloat("record", 9000.5f);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    {
        RawStore disk(file_);
        ASSERT_TRUE(
            disk.Execute("PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES ('stray', 7, 1)"));
    }
    // Makes sure the setup took: if quick_check found nothing, the rest would not test the case.
    ASSERT_NE(RawStore(file_).Text("PRAGMA quick_check"), "ok");
    LogCapture log;
    Prefs::Open(file_);
    EXPECT_EQ(Prefs::GetFloat("record"), 9000.5f);
    EXPECT_FALSE(Prefs::HasKey("stray"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "prefs: skipped 1 unreadable entry in " + file_.string()), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(AsideFiles(file_).empty());
    Prefs::SetInt("after", 1);
    EXPECT_TRUE(Prefs::Save());
}

// Another program holds the store's write lock: the save gives up at once instead of holding up the
// frame, the values stay in memory, and the first save after the lock is released writes them.
TEST_F(PrefsTest, AStoreLockedByAnotherProgramIsSavedOnceTheLockIsGone) {
    Prefs::Open(file_);
    Prefs::SetInt("score", 1);
    ASSERT_TRUE(Prefs::Save());
    LogCapture log;
    {
        RawStore other(file_);
        // BEGIN IMMEDIATE takes the write lock at once. The DELETE matches no row, so the stored
        // score stays 1 until the save after the rollback.
        ASSERT_TRUE(other.Execute("BEGIN IMMEDIATE; DELETE FROM prefs WHERE key = 'none'"));
        Prefs::SetInt("score", 2);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(
            log.Count(LogLevel::Error, "prefs: cannot save to " + file_.string() + ": database is locked"),
            1);
        EXPECT_EQ(Prefs::GetInt("score"), 2);
        ASSERT_TRUE(other.Execute("ROLLBACK"));
    }
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(RawStore(file_).Text("SELECT value FROM prefs WHERE key = 'score'"), "2");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// SQLite would wait forever for a FIFO's writer; a device or a folder is no store either.
TEST_F(PrefsTest, AStorePathThatIsNoRegularFileIsRefusedAndTheValuesKept) {
    ASSERT_EQ(mkfifo(file_.c_str(), 0600), 0);
    LogCapture log;
    Prefs::Open(file_);
    Prefs::SetInt("score", 3);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(
        log.Count(LogLevel::Error, "prefs: cannot open " + file_.string() + ": it is not a regular file"), 1);
    EXPECT_EQ(Prefs::GetInt("score"), 3);
    // A path of the wrong type is not a damaged store, so it is left in place and not renamed.
    EXPECT_TRUE(AsideFiles(file_).empty());
    EXPECT_TRUE(std::filesystem::is_fifo(file_));
}

TEST_F(PrefsTest, AStoreCutToZeroBytesIsNamedInOneWarning) {
    // SQLite takes a zero-length file for a valid empty database, so opening it gives no error and
    // only the size hints that settings were lost.
    WriteBytes(file_, "");
    LogCapture log;
    Prefs::Open(file_);
    EXPECT_EQ(log.Count(LogLevel::Warning, "prefs: " + file_.string() +
                                               " was an empty file (0 bytes), with no saved settings in it; "
                                               "starting with default settings"),
              1);
    Prefs::SetInt("score", 4);
    EXPECT_TRUE(Prefs::Save());
    log.Clear();
    Reopen();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "a store that only starts empty says nothing";
}

// The store and its write-ahead files were deleted while the game ran and a damaged file put in their
// place: the line says the session's values go to the fresh file, as they do, not that the game
// starts over with defaults.
TEST_F(PrefsTest, ADamagedFileMidSessionIsSetAsideAndTheHeldValuesWritten) {
    Prefs::Open(file_);
    Prefs::SetInt("score", 5);
    ASSERT_TRUE(Prefs::Save());
    // Prefs still has these files open and could go on writing to them unseen. All three names go,
    // so that no old log is left beside the file put in their place.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);
    WriteBytes(file_, "this is not a database at all\n");
    LogCapture log;
    Prefs::SetInt("later", 6);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(log.Count(LogLevel::Error, "is damaged"), 1);
    // The two are "score", already saved, and "later", not yet saved: the count covers everything
    // held, not just the changes.
    EXPECT_TRUE(log.Contains("writing the 2 settings held in memory to a new one"));
    EXPECT_FALSE(log.Contains("starting with default settings"));
    EXPECT_EQ(AsideFiles(file_).size(), 1u);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("score"), 5);
    EXPECT_EQ(Prefs::GetInt("later"), 6);
}

// Damaged stores: each is set aside intact, logged once, and replaced by a working empty store.
struct Damage {
    const char* name;
    void (*make)(const std::filesystem::path& file);
};

// Goes through Prefs so that the file has the real table, and closes it so that the caller may
// edit the bytes. Each value is one letter repeated 200 times, going round the alphabet: entry 0
// gets a, entry 27 gets b.
void MakeValidStore(const std::filesystem::path& file, int entries) {
    Prefs::Open(file);
    for (int i = 0; i < entries; ++i)
        Prefs::SetString("entry" + std::to_string(i), std::string(200, 'a' + i % 26));
    Prefs::Close();
}

const Damage damages[] = {
    {"Garbage",
     [](const std::filesystem::path& file) { WriteBytes(file, "this is not a database at all\n"); }},
    {"HeaderThenJunk",
     [](const std::filesystem::path& file) {
         // The s suffix keeps the final nul, which is the last of the 16 bytes every SQLite 3 file
         // starts with. The file therefore looks like a database until more of it is read.
         WriteBytes(file, "SQLite format 3\0"s + std::string(4000, '\x7f'));
     }},
    {"CorruptedPage",
     [](const std::filesystem::path& file) {
         MakeValidStore(file, 200);
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // With SQLite's default page size of 4096, this overwrites bytes 4104 to 6103, inside the
         // second page. The first page, with the file header, stays whole, so checking the header
         // alone would not find the damage. The length does not change.
         bytes.replace(4096 + 8, 2000, std::string(2000, '\xff'));
         WriteBytes(file, bytes);
     }},
    {"SomeoneElsesDatabase",
     [](const std::filesystem::path& file) {
         // A sound database, but its prefs table has other columns. It must be set aside like a
         // broken one, not altered.
         RawStore other(file);
         ASSERT_TRUE(other.Execute(
             "CREATE TABLE prefs (name TEXT, colour TEXT); INSERT INTO prefs VALUES ('x', 'y')"));
     }},
};

class PrefsDamageTest : public PrefsTest, public testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamageTest, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    GetParam().make(file_);
    // Read before Open, which moves the file, so the set-aside copy can be compared with it.
    const std::string damagedBytes = ReadBytes(file_);
    LogCapture log;
    Prefs::Open(file_);
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_FALSE(Prefs::HasKey("entry0"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "prefs: " + file_.string() + " is damaged"), 1);

    const auto aside = AsideFiles(file_);
    ASSERT_EQ(aside.size(), 1u);
    // Compared as a bool, so a failure prints the short message and not the raw bytes.
    EXPECT_TRUE(ReadBytes(aside[0]) == damagedBytes) << "the set-aside file was changed";
    EXPECT_TRUE(log.Contains(aside[0].string()));

    Prefs::SetInt("fresh", 1);
    ASSERT_TRUE(Prefs::Save());
    log.Clear();
    Reopen();
    EXPECT_EQ(Prefs::GetInt("fresh"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(RawStore(file_).Text("PRAGMA quick_check"), "ok");
}

// The generator gives names such as
// Files/PrefsDamageTest.DamagedFileIsSetAsideAndTheStoreStartsEmpty/Garbage.
INSTANTIATE_TEST_SUITE_P(Files, PrefsDamageTest, testing::ValuesIn(damages),
                         [](const testing::TestParamInfo<Damage>& test) {
                             return std::string(test.param.name);
                         });

TEST_F(PrefsTest, WriteAheadFilesMoveAsideWithTheDamagedFile) {
    WriteBytes(file_, "garbage main file");
    WriteBytes(file_.string() + "-wal", "stale log");
    LogCapture log;
    Prefs::Open(file_);
    const auto aside = AsideFiles(file_);
    ASSERT_EQ(aside.size(), 1u);
    // The log takes the moved file's name plus -wal, so the pair stays together. Left beside the
    // new store, it would have the name SQLite looks for as that store's log.
    EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), "stale log");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    Prefs::SetInt("fresh", 1);
    ASSERT_TRUE(Prefs::Save());
}

// A second game on the same store saves its own, lower record after the first saved a higher one:
// a raised figure keeps the higher, and this session goes on from it. A plain set still overwrites.
TEST_F(PrefsTest, ARaisedFigureIsSavedAsTheHigherOfMemoryAndTheFile) {
    Prefs::Open(file_);
    Prefs::RaiseFloat("record", 100);
    Prefs::RaiseInt("records", 3);
    ASSERT_TRUE(Prefs::Save());
    {
        RawStore otherGame(file_);
        ASSERT_TRUE(otherGame.Execute("UPDATE prefs SET value = 29465.9 WHERE key = 'record'"));
        ASSERT_TRUE(otherGame.Execute("UPDATE prefs SET value = 7 WHERE key = 'records'"));
    }
    Prefs::RaiseFloat("record", 13716.1f);
    Prefs::RaiseInt("records", 4);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_FLOAT_EQ(Prefs::GetFloat("record"), 29465.9f) << "taken from the file";
    EXPECT_EQ(Prefs::GetInt("records"), 7);
    Reopen();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("record"), 29465.9f);
    EXPECT_EQ(Prefs::GetInt("records"), 7);

    Prefs::RaiseFloat("record", 30000);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("record"), 30000) << "a higher one is written";
    Prefs::SetFloat("record", 5);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("record"), 5) << "a plain set (a cleared record) overwrites";
    {
        RawStore otherProgram(file_);
        ASSERT_TRUE(otherProgram.Execute("UPDATE prefs SET value = 1e999 WHERE key = 'record'"));
    }
    Reopen();
    Prefs::RaiseFloat("record", 40);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("record"), 40) << "infinity on disk is no record to keep";
}

// Two games count records at once: each save adds what its session added to the file's count, so
// neither game's count is lost, and a plain set still overwrites.
TEST_F(PrefsTest, CountsAddedByTwoGamesAtOnceBothCount) {
    Prefs::Open(file_);
    Prefs::SetInt("records", 3);
    ASSERT_TRUE(Prefs::Save());
    Prefs::AddInt("records", 1);
    EXPECT_EQ(Prefs::GetInt("records"), 4);
    {
        RawStore otherGame(file_);
        ASSERT_TRUE(otherGame.Execute("UPDATE prefs SET value = 4 WHERE key = 'records'"));
    }
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("records"), 5) << "both games' records count";
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("records"), 5) << "what was added is added once";

    Prefs::AddInt("records", 2);
    Prefs::AddInt("records", 1);
    {
        RawStore otherGame(file_);
        ASSERT_TRUE(otherGame.Execute("UPDATE prefs SET value = 10 WHERE key = 'records'"));
    }
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("records"), 13);
    Prefs::AddInt("fresh", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("records", 0);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("fresh"), 1) << "a count the file lacks starts from this session's";
    EXPECT_EQ(Prefs::GetInt("records"), 0) << "a plain set (a cleared count) overwrites";
}

// An obscured record is a text: it is kept as whichever text, the file's or this session's, stands for
// the higher figure; a text standing for none is no record to keep.
TEST_F(PrefsTest, ARaisedTextKeepsTheOneThatStandsForTheHigherFigure) {
    const Prefs::TextFigure afterColon = [](std::string_view text) -> std::optional<std::int64_t> {
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        return std::stoll(std::string(text.substr(colon + 1)));
    };
    struct Case {
        const char* stored;
        const char* mine;
        const char* kept;
    };
    for (const Case& c : {Case{"a:900", "b:50", "a:900"}, Case{"a:50", "b:900", "b:900"},
                          Case{"garbage", "b:10", "b:10"}, Case{"a:10", "garbage", "a:10"}}) {
        SCOPED_TRACE(std::string(c.stored) + " in the file, " + c.mine + " raised");
        Prefs::Open(file_);
        Prefs::RaiseString("best", "seed:0", afterColon);
        ASSERT_TRUE(Prefs::Save());
        {
            RawStore otherGame(file_);
            ASSERT_TRUE(otherGame.Execute(
                ("UPDATE prefs SET value = '" + std::string(c.stored) + "' WHERE key = 'best'").c_str()));
        }
        Prefs::RaiseString("best", c.mine, afterColon);
        ASSERT_TRUE(Prefs::Save());
        EXPECT_EQ(Prefs::GetString("best"), c.kept);
        Reopen();
        EXPECT_EQ(Prefs::GetString("best"), c.kept);
        Prefs::DeleteAll();
        ASSERT_TRUE(Prefs::Save());
        Prefs::Close();
    }
}

TEST_F(PrefsTest, SecondDamageDoesNotOverwriteTheFirst) {
    WriteBytes(file_, "first damage");
    Prefs::Open(file_);
    Prefs::Close();
    WriteBytes(file_, "second damage");
    Prefs::Open(file_);
    std::vector<std::string> contents;
    for (const auto& path : AsideFiles(file_)) contents.push_back(ReadBytes(path));
    // Directory order is unspecified, so the contents are sorted before the comparison.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

// Writes beyond `bytes` fail for this process while it lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error that SQLite can report.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old_;
        // Only the soft limit is lowered; the hard limit stays, so the destructor may raise it
        // again without special rights.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit is restored before the handler, so no write can meet the low limit while the
        // default action is back.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST_F(PrefsTest, FailedWriteKeepsValuesLogsOnceAndIsRetried) {
    Prefs::Open(file_);
    Prefs::SetInt("before", 1);
    ASSERT_TRUE(Prefs::Save());
    const std::string big(1 << 20, 'b');
    LogCapture log;
    {
        // Set to the larger of the two current sizes, so the files can be rewritten but the log
        // cannot grow to take the 1 MiB value. The save fails for lack of room, not at the first
        // byte.
        FileSizeLimit full(
            std::max(std::filesystem::file_size(file_), std::filesystem::file_size(file_.string() + "-wal")));
        Prefs::SetString("big", big);
        Prefs::SetInt("before", 2);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_FALSE(Prefs::Save());
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "prefs: cannot save to " + file_.string()), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(Prefs::GetString("big"), big);
    EXPECT_EQ(Prefs::GetInt("before"), 2);
    // The new value of "before" was in the same save as "big", so it must not have reached the
    // file by itself.
    EXPECT_EQ(RawStore(file_).Text("SELECT value FROM prefs WHERE key = 'before'"), "1");

    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(log.Count(LogLevel::Info, "prefs: saved to " + file_.string() + " again"), 1);
    Reopen();
    EXPECT_EQ(Prefs::GetString("big"), big);
    EXPECT_EQ(Prefs::GetInt("before"), 2);
}

// A full disk at launch: the store cannot be opened for writing (not even its -shm made), but the
// player's saved values are still what the session starts from, and what a later save keeps.
TEST_F(PrefsTest, AStoreThatCannotBeOpenedForWritingIsStillRead) {
    Prefs::Open(file_);
    Prefs::SetInt("record", 9000);
    Prefs::SetString("name", "saved");
    Prefs::Close();
    // With no -shm left, the next Open has to make one, which a limit of zero bytes prevents.
    ASSERT_FALSE(std::filesystem::exists(file_.string() + "-shm"));
    LogCapture log;
    {
        FileSizeLimit full(0);
        Prefs::Open(file_);
        EXPECT_EQ(Prefs::GetInt("record"), 9000);
        // Acts like a game keeping its best score: max(9000, 2598) stays 9000. A session that had
        // missed the stored value could later save 2598 over it.
        Prefs::SetInt("record", std::max(Prefs::GetInt("record"), 2598));
        Prefs::SetString("name", "changed");
        EXPECT_FALSE(Prefs::Save());
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "prefs: cannot open " + file_.string()), 1);
    EXPECT_TRUE(log.Contains("its 2 saved settings were read"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(AsideFiles(file_).empty());

    // The limit is gone, and this Save reaches the store without another call to Open.
    EXPECT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("record"), 9000);
    EXPECT_EQ(Prefs::GetString("name"), "changed");
}

TEST_F(PrefsTest, StoreThatCannotBeOpenedYetIsKeptInMemoryUntilASaveWorks) {
    const std::filesystem::path later = folder_ / "not-yet" / "prefs.db";
    LogCapture log;
    Prefs::Open(later);
    // True although no file could be opened: the session goes on, with its values in memory.
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(log.Count(LogLevel::Error, "prefs: cannot open " + later.string()), 1);
    Prefs::SetInt("score", 7);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(AsideFiles(folder_ / "prefs.db").empty());

    std::filesystem::create_directory(later.parent_path());
    EXPECT_TRUE(Prefs::Save());
    Prefs::Close();
    Prefs::Open(later);
    EXPECT_EQ(Prefs::GetInt("score"), 7);
}

// Ways the open store can vanish under a running game; SQLite keeps writing to what it has open.
struct Vanishing {
    const char* name;
    void (*make)(const std::filesystem::path& file);
};

const Vanishing vanishings[] = {
    {"FolderDeleted",
     [](const std::filesystem::path& file) { std::filesystem::remove_all(file.parent_path()); }},
    {"StoreFilesDeleted",
     [](const std::filesystem::path& file) {
         for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
     }},
    // A log left behind must not be replayed into the new file.
    {"OnlyMainFileDeleted", [](const std::filesystem::path& file) { std::filesystem::remove(file); }},
    {"FileReplaced",
     [](const std::filesystem::path& file) {
         // Built under another name and renamed over the store, since a RawStore on the path
         // itself would edit the live database. The inner scope closes the connection before the
         // rename.
         const std::filesystem::path other = file.string() + ".other";
         {
             RawStore store(other);
             // The table has the same three columns as the real store, so its layout does not give
             // away that the file was swapped.
             ASSERT_TRUE(
                 store.Execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                               "value NOT NULL) WITHOUT ROWID; INSERT INTO prefs VALUES ('stranger', 0, 9)"));
         }
         std::filesystem::rename(other, file);
     }},
};

class PrefsVanishedTest : public PrefsTest, public testing::WithParamInterface<Vanishing> {};

TEST_P(PrefsVanishedTest, SaveMakesTheStoreAgainWithEverythingHeldInMemory) {
    Prefs::Open(file_);
    Prefs::SetInt("saved before", 1);
    Prefs::SetString("deleted after", "x");
    ASSERT_TRUE(Prefs::Save());
    GetParam().make(file_);

    LogCapture log;
    Prefs::SetFloat("set after", 2.5f);
    Prefs::DeleteKey("deleted after");
    EXPECT_TRUE(Prefs::Save());
    // The first save makes the store again; this one must find the new file in place and not warn
    // a second time.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(log.Count(LogLevel::Warning, "prefs: " + file_.string() + " was deleted or replaced"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // The inner query sorts the keys for group_concat. The list shows that "saved before" was
    // written again though unchanged, and that neither the deleted key nor the stranger's row is
    // there.
    EXPECT_EQ(RawStore(file_).Text("SELECT group_concat(key, '|') FROM (SELECT key FROM prefs ORDER BY key)"),
              "saved before|set after");
    Reopen();
    EXPECT_EQ(Prefs::GetInt("saved before"), 1);
    EXPECT_EQ(Prefs::GetFloat("set after"), 2.5f);
    EXPECT_FALSE(Prefs::HasKey("deleted after"));
    EXPECT_FALSE(Prefs::HasKey("stranger"));
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsVanishedTest, testing::ValuesIn(vanishings),
                         [](const testing::TestParamInfo<Vanishing>& test) {
                             return std::string(test.param.name);
                         });

// Quitting saves with nothing changed since the last save: the values must still reach a new file.
TEST_F(PrefsTest, CloseAfterTheFolderWasDeletedWritesTheUnchangedValues) {
    Prefs::Open(file_);
    Prefs::SetInt("record", 321);
    ASSERT_TRUE(Prefs::Save());
    std::filesystem::remove_all(folder_.path());
    Prefs::Close();
    Prefs::Open(file_);
    EXPECT_EQ(Prefs::GetInt("record"), 321);
}

TEST_F(PrefsTest, AFolderThatCannotBeMadeAgainKeepsTheValuesUntilItCan) {
    Prefs::Open(file_);
    Prefs::SetInt("record", 5);
    ASSERT_TRUE(Prefs::Save());
    std::filesystem::remove_all(folder_.path());
    // A plain file in the folder's place stops it from being made again, even for a root user,
    // whom permission bits would not stop.
    WriteBytes(folder_.path(), "a file where the folder was");

    LogCapture log;
    Prefs::SetInt("record", 6);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "prefs: cannot make the folder of " + file_.string()), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(Prefs::GetInt("record"), 6);

    std::filesystem::remove(folder_.path());
    EXPECT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("record"), 6);
}

// The crash test's writer: every save moves all entries to the next generation together.
constexpr int crashKeys = 20;

// Each value is derived from the generation, so a mix of two saves shows. For generation 3 and i =
// 2, int2 is 302, float2 is 3.5 and text2 is a 3 followed by 100 # signs. Steps of 0.25 are exact
// in a float at this size.
void SetGeneration(int generation) {
    Prefs::SetInt("generation", generation);
    for (int i = 0; i < crashKeys; ++i) {
        Prefs::SetInt("int" + std::to_string(i), generation * 100 + i);
        Prefs::SetFloat("float" + std::to_string(i),
                        static_cast<float>(generation) + 0.25f * static_cast<float>(i));
        Prefs::SetString("text" + std::to_string(i),
                         std::to_string(generation) + std::string(static_cast<std::size_t>(i) * 50, '#'));
    }
}

// Repeats the formulas of SetGeneration, so the two must change together. The fallback of -1 is
// never written, as generations start at 1.
void ExpectGeneration(int generation) {
    EXPECT_EQ(Prefs::GetInt("generation", -1), generation);
    for (int i = 0; i < crashKeys; ++i) {
        EXPECT_EQ(Prefs::GetInt("int" + std::to_string(i), -1), generation * 100 + i);
        EXPECT_EQ(Prefs::GetFloat("float" + std::to_string(i), -1),
                  static_cast<float>(generation) + 0.25f * static_cast<float>(i));
        EXPECT_EQ(Prefs::GetString("text" + std::to_string(i)),
                  std::to_string(generation) + std::string(static_cast<std::size_t>(i) * 50, '#'));
    }
}

// Runs in the child: saves generation after generation and reports each one saved through `out`.
[[noreturn]] void SaveForever(const std::filesystem::path& file, int out) {
    Log::SetConsoleEnabled(false);
    Prefs::Open(file);
    // Goes on from the generation in the file, so numbers keep rising over the rounds; an empty
    // store starts at 1.
    for (int generation = Prefs::GetInt("generation", 0) + 1;; ++generation) {
        SetGeneration(generation);
        // _exit skips the exit handlers and buffers inherited from the parent. Codes 3 and 4 tell
        // a failed save from a failed report.
        if (!Prefs::Save()) _exit(3);
        if (write(out, &generation, sizeof generation) != sizeof generation) _exit(4);
    }
}

// False once the pipe is empty and its write ends are closed, which is how the parent's loops end
// after the child has died.
bool ReadGeneration(int in, int& generation) {
    return read(in, &generation, sizeof generation) == static_cast<ssize_t>(sizeof generation);
}

TEST_F(PrefsTest, KilledWhileSavingLeavesTheOldOrTheNewValues) {
    int lastSaved = 0;
    for (int round = 0; round < 6; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        // Prefs is closed in the parent at each fork, as an SQLite connection must not be carried
        // into a child.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            SaveForever(file_, pipeEnds[1]);
        }
        // If the parent kept its write end, the draining loop below would wait forever after the
        // child's death.
        close(pipeEnds[1]);
        // Let it get a different distance into its saves each round, then kill it mid-loop.
        for (int seen = 0, generation = 0; seen < 3 + round * 5 && ReadGeneration(pipeEnds[0], generation);
             ++seen) {
            // Round 0 waits for 3 reports, round 5 for 28. If the writer stops early the pipe ends
            // and so does the loop.
            lastSaved = generation;
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        // Reads the reports still in the pipe; the child has been reaped, so no more can follow.
        for (int generation = 0; ReadGeneration(pipeEnds[0], generation);) lastSaved = generation;
        close(pipeEnds[0]);

        LogCapture log;
        Prefs::Open(file_);
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << "round " << round;
        EXPECT_TRUE(AsideFiles(file_).empty());
        const int found = Prefs::GetInt("generation", -1);
        // The kill can fall between a finished save and its report: with 12 reported, both 12 and
        // 13 are right. A lower number would mean a lost save.
        EXPECT_TRUE(found == lastSaved || found == lastSaved + 1)
            << "found " << found << ", saved " << lastSaved;
        ExpectGeneration(found);
        Prefs::Close();
        EXPECT_EQ(RawStore(file_).Text("PRAGMA quick_check"), "ok");
        // Takes in a save that was finished but not reported, so the count matches what the next
        // child starts from.
        lastSaved = found;
    }
}

}  // namespace
}  // namespace Engine
