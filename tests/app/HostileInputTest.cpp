#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/settings/StorageKeys.h"
#include "game/settings/TolPlayerPrefs.h"
#include "sdk/notifications/LocalNotificationsDesktop.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// What one bad input may leave on the terminal: short lines, and no control character that could
// move the cursor, recolour the terminal or forge a line.
constexpr std::size_t longestLine = 512;

// Everything one hostile launch needs: where its data and assets are, and what it adds to the command.
struct Launch {
    fs::path root;
    fs::path data;
    fs::path assets;  // empty: the shipped assets
    std::string arguments;
    std::string environment;                // more VAR=value settings for the launch
    std::shared_ptr<sqlite3> otherProgram;  // a connection to the store held open through the run

    // A copy of the shipped assets to spoil; the game is pointed at it.
    fs::path CopyAssets() {
        assets = root / "assets";
        fs::copy(fs::path(SPIRALRUN_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        return assets;
    }
};

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << sql;
}

// A preference store in the game's own layout holding `rows` (SQL value lists), written by another
// program that ignores the table's rules.
std::shared_ptr<sqlite3> OpenStore(const fs::path& data) {
    fs::create_directories(data);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((data / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    return {db, sqlite3_close};
}

void WriteStore(const fs::path& data, const std::string& rows) {
    const std::shared_ptr<sqlite3> db = OpenStore(data);
    Exec(
        db.get(),
        "PRAGMA journal_mode = WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL "
        "CHECK (kind IN (0, 1, 2)), value NOT NULL) WITHOUT ROWID; PRAGMA ignore_check_constraints = 1; "
        "INSERT INTO prefs VALUES " +
            rows);
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// A scene whose objects each hold the next one, `depth` deep.
std::string DeepScene(int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "o", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

void EditJson(const fs::path& file, const std::function<void(nlohmann::json&)>& edit) {
    std::ifstream in(file);
    nlohmann::json document = nlohmann::json::parse(in);
    in.close();
    edit(document);
    WriteText(file, document.dump(2));
}

struct Finished {
    int exitCode = -1;
    std::string output;
};

Finished RunGame(const Launch& launch);

struct Row {
    const char* name;
    std::function<void(Launch&)> prepare;
    int exitCode;
    std::string expectedLine;  // on exactly one line of the output
    std::string forbidden;     // nowhere in the output, when given
};

const char* quick = "--headless --seconds 1";
const char* play = "--headless --autopilot --seed 5 --seconds 60";

std::vector<Row> Rows() {
    return {
        {"DataFolderThroughALinkLoop",
         [](Launch& l) {
             fs::create_directory_symlink(l.root / "loop", l.root / "loop");
             l.data = l.root / "loop" / "data";
             l.arguments = quick;
         },
         0, "cannot create the data folder", "terminate called"},
        {"DataFolderNameLongerThanPathMax",
         [](Launch& l) {
             l.data = l.root / std::string(5000, 'd');
             l.arguments = quick;
         },
         0, "cannot create the data folder", "terminate called"},
        {"SceneNestedTwentyThousandDeep",
         [](Launch& l) {
             WriteText(l.CopyAssets() / "scenes/Deep.json", DeepScene(20000));
             l.arguments = "--headless --seconds 1 --scene Deep";
         },
         1, "scenes/Deep.json: nested more than 256 levels deep"},
        {"GameSceneIsDevZero",
         [](Launch& l) {
             fs::remove(l.CopyAssets() / "scenes/Game.json");
             fs::create_symlink("/dev/zero", l.assets / "scenes/Game.json");
             l.arguments = quick;
         },
         1, "asset 'scenes/Game.json': file is not a regular file"},
        {"GameSceneDeleted",
         [](Launch& l) {
             fs::remove(l.CopyAssets() / "scenes/Game.json");
             l.arguments = quick;
         },
         1, "asset 'scenes/Game.json': file not found under"},
        {"GameSceneOf100MiB",
         [](Launch& l) {
             fs::resize_file(l.CopyAssets() / "scenes/Game.json", std::uintmax_t{100} << 20);
             l.arguments = quick;
         },
         1, "asset 'scenes/Game.json': file is larger than the 16 MiB limit"},
        {"RemoteSettingsOf100MiB",
         [](Launch& l) {
             fs::resize_file(l.CopyAssets() / "config/remote-config.json", std::uintmax_t{100} << 20);
             l.arguments = quick;
         },
         0, "cannot fetch config/remote-config.json: the file is larger than the 1 MiB limit"},
        {"RemoteSettingsAreAFifo",
         [](Launch& l) {
             const fs::path file = l.CopyAssets() / "config/remote-config.json";
             fs::remove(file);
             ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
             l.arguments = quick;
         },
         0, "cannot fetch config/remote-config.json: the file is not a regular file"},
        {"RemoteSourceWithAPassword",
         [](Launch& l) {
             EditJson(l.CopyAssets() / "config/deployment.json", [](nlohmann::json& d) {
                 d["remoteConfigSource"] = "http://player:hunter2@127.0.0.1:9/x";
             });
             l.arguments = quick;
         },
         0, "cannot fetch http://***@127.0.0.1:9/x", "hunter2"},
        {"AudioScoreOfTenThousandBeatsAt96kHz",
         [](Launch& l) {
             EditJson(l.CopyAssets() / "audio/Pause.json", [](nlohmann::json& d) {
                 d["sampleRate"] = 96000;
                 d["beats"] = 10000;
             });
             l.arguments = quick;
         },
         1, "audio/Pause.json: sampleRate: must lie in [8000, 48000]"},
        {"AudioScoreOfAnHourAtItsTempo",
         [](Launch& l) {
             EditJson(l.CopyAssets() / "audio/Pause.json", [](nlohmann::json& d) { d["beats"] = 3600; });
             l.arguments = quick;
         },
         1, "audio/Pause.json: beats: the score lasts 3600 s at its tempo, more than the 300 s"},
        {"ShaderStageOutsideTheAssets",
         [](Launch& l) {
             EditJson(l.CopyAssets() / "shaders/TubeBend.json",
                      [](nlohmann::json& d) { d["vertex"] = "../../../../etc/passwd"; });
             l.arguments = quick;
         },
         1, "'../../../../etc/passwd': not a path inside the assets folder", "root:"},
        {"StoredRecordOfInfinity",
         [](Launch& l) {
             WriteStore(l.data, "(" + Quoted(StorageKeys::recordDistanceKey) + ", 1, 1e999)");
             l.arguments = quick;
         },
         0, "skipped 1 unreadable entry in", "record=inf"},
        {"StoredTextWithTerminalControls",
         [](Launch& l) {
             WriteStore(l.data, "(" + Quoted(Tol::TolPlayerPrefs::GetKey(StorageKeys::controlsKey)) +
                                    ", 2, char(27) || '[2J' || char(13) || char(10) || 'FORGED')");
             l.arguments = quick;
         },
         0, R"(holds "\x1b[2J\x0d\x0aFORGED")"},
        {"StoredTextOf100MiB",
         [](Launch& l) {
             WriteStore(l.data, "(" + Quoted(Tol::TolPlayerPrefs::GetKey(StorageKeys::controlsKey)) +
                                    ", 2, hex(zeroblob(52428800)))");
             l.arguments = quick;
         },
         0, R"(holds "0000000000)"},
        {"OneStoredRowAgainstTheTableRules",
         [](Launch& l) {
             WriteStore(l.data,
                        "(" + Quoted(StorageKeys::recordDistanceKey) + ", 1, 99999.0), ('stray', 7, 1)");
             l.arguments = quick;
         },
         0, "record=99999.0", "is damaged"},
        {"StoreTruncatedToZeroBytes",
         [](Launch& l) {
             WriteText(l.data / "prefs.sqlite3", "");
             l.arguments = quick;
         },
         0, "prefs.sqlite3 was an empty file (0 bytes)"},
        {"StoreIsAFifo",
         [](Launch& l) {
             fs::create_directories(l.data);
             ASSERT_EQ(mkfifo((l.data / "prefs.sqlite3").c_str(), 0600), 0);
             l.arguments = play;
         },
         0, "prefs.sqlite3: it is not a regular file"},
        {"StoreLockedByAnotherProgram",
         [](Launch& l) {
             WriteStore(l.data, "('SoundToggleKey', 0, 1)");
             l.otherProgram = OpenStore(l.data);
             Exec(l.otherProgram.get(), "BEGIN IMMEDIATE; DELETE FROM prefs WHERE key = 'none'");
             l.arguments = play;
         },
         0, "prefs.sqlite3: database is locked; settings are kept in memory"},
        // Every run end meets the lock: the runs wait in the outbox, and one line says so.
        {"LeaderboardLockedByAnotherProgram",
         [](Launch& l) {
             fs::create_directories(l.data);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open((l.data / "leaderboard.sqlite3").c_str(), &db), SQLITE_OK);
             l.otherProgram = {db, sqlite3_close};
             Exec(db,
                  "PRAGMA journal_mode = WAL; CREATE TABLE runs (run_id TEXT PRIMARY KEY NOT NULL, started "
                  "INTEGER NOT NULL, score INTEGER NOT NULL, context TEXT NOT NULL); BEGIN IMMEDIATE; "
                  "DELETE FROM runs");
             l.arguments = "--headless --autopilot --seed 3 --difficulty hard --seconds 60";
         },
         0, "leaderboard.sqlite3: database is locked; runs wait in"},
        // The file's modes stop every user but root, and CI runs as root: there the game runs as nobody.
        {"LeaderboardIsReadOnly",
         [](Launch& l) {
             fs::create_directories(l.data);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open((l.data / "leaderboard.sqlite3").c_str(), &db), SQLITE_OK);
             Exec(db,
                  "PRAGMA journal_mode = WAL; CREATE TABLE runs (run_id TEXT PRIMARY KEY NOT NULL, started "
                  "INTEGER NOT NULL, score INTEGER NOT NULL, context TEXT NOT NULL)");
             sqlite3_close(db);
             fs::permissions(l.data / "leaderboard.sqlite3",
                             fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             if (geteuid() == 0) {
                 fs::permissions(l.root, fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
                 fs::create_directories(l.root / "cache");
                 for (const fs::path& folder : {l.data, l.root / "cache"})
                     ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
                 l.environment = "XDG_CACHE_HOME='" + (l.root / "cache").string() +
                                 "' setpriv --reuid=65534 --regid=65534 --clear-groups";
             }
             l.arguments = "--headless --autopilot --seed 3 --difficulty hard --seconds 60";
         },
         0, "leaderboard.sqlite3: attempt to write a readonly database; runs wait in"},
        // Opened for appending at the first event (the press of PLAY): refused, not waited on.
        {"AnalyticsFileIsAFifo",
         [](Launch& l) {
             fs::create_directories(l.data);
             ASSERT_EQ(mkfifo((l.data / "analytics-engine.jsonl").c_str(), 0600), 0);
             l.arguments = play;
         },
         0, "analytics-engine.jsonl (is not a regular file); events are dropped"},
        // Read before the first frame: refused, rendered again and written over it.
        {"RenderedScoreCacheIsAFifo",
         [](Launch& l) {
             l.environment = "XDG_CACHE_HOME='" + (l.root / "cache").string() + "'";
             Launch first = l;
             first.arguments = quick;
             (void)RunGame(first);
             const fs::path cache = l.root / "cache" / "infinite-spiralrun-3d";
             for (const auto& entry : fs::directory_iterator(cache)) {
                 if (entry.path().filename().string().starts_with("Pause-")) {
                     fs::remove(entry.path());
                     ASSERT_EQ(mkfifo(entry.path().c_str(), 0600), 0);
                 }
             }
             l.arguments = quick;
         },
         0, "is not a regular file; rendered again"},
        {"SecondDamagedNotificationsFile",
         [](Launch& l) {
             // Reminders start after the third record-setting run.
             WriteStore(l.data, "(" + Quoted(StorageKeys::highScoreAchievedCountKey) + ", 0, 3)");
             const fs::path file = l.data / Platform::LocalNotificationsDesktop::fileName;
             WriteText(fs::path(file.string() + ".damaged"), "the first damaged copy");
             WriteText(file, "{ not json");
             l.arguments = quick;
         },
         0, "notifications.json.damaged-2 and started empty"},
        // Every line passes through one escaping place: a name the player typed cannot drive the terminal.
        {"SceneNameWithTerminalControls",
         [](Launch& l) { l.arguments = "--headless --seconds 1 --scene \"$(printf 'x\\033[2Jy')\""; }, 1,
         "scene name 'x\\x1b[2Jy' is not valid"},
        {"SecondsNaN", [](Launch& l) { l.arguments = "--headless --seconds nan"; }, 2,
         "--seconds: expected a number above 0 and at most 604800, got 'nan'"},
        {"SecondsBeyondAnyFrameCount", [](Launch& l) { l.arguments = "--headless --seconds 1e18"; }, 2,
         "--seconds: expected a number above 0 and at most 604800, got '1e18'"},
        {"SecondsNegative", [](Launch& l) { l.arguments = "--headless --seconds -5"; }, 2,
         "--seconds: expected a number above 0 and at most 604800, got '-5'"},
        {"FramesZero", [](Launch& l) { l.arguments = "--screenshot shot.png --frames 0"; }, 2,
         "--frames: expected a whole number above 0 and at most 1000000, got '0'"},
        {"ScreenshotWithoutAFileName", [](Launch& l) { l.arguments = "--screenshot ''"; }, 2,
         "--screenshot: needs the name of the PNG file to write"},
        {"ScreenshotWhileHeadless", [](Launch& l) { l.arguments = "--headless --screenshot shot.png"; }, 2,
         "--screenshot: renders the window's frames, so it cannot be used with --headless"},
        // An empty name would have meant the player's real folder.
        {"DataFolderNamedEmpty",
         [](Launch& l) {
             l.data.clear();
             l.arguments = "--headless --seconds 1 --data-dir ''";
         },
         2, "--data-dir: needs the name of a folder, not an empty one"},
        {"TodayIsNoDayOfTheCalendar",
         [](Launch& l) {
             l.environment = "SPIRALRUN_TODAY=2027-02-30";
             l.arguments = "--headless --autopilot --daily --seconds 2";
         },
         0, "SPIRALRUN_TODAY=\"2027-02-30\" is not a date of the form YYYY-MM-DD; riding today's course"},
        {"TodayIsGarbage",
         [](Launch& l) {
             l.environment = "SPIRALRUN_TODAY='tomorrow\x07'";
             l.arguments = "--headless --autopilot --daily --seconds 2";
         },
         0, "SPIRALRUN_TODAY=\"tomorrow\\x07\" is not a date of the form YYYY-MM-DD; riding today's course"},
    };
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// The real binary, bounded in time so a hang fails the row instead of the suite.
Finished RunGame(const Launch& launch) {
    std::string command = "exec timeout -s KILL 240 env SDL_AUDIODRIVER=dummy ";
    if (!launch.assets.empty()) command += "SPIRALRUN_ASSETS_DIR='" + launch.assets.string() + "' ";
    command += launch.environment + " ";
    command += std::string(SPIRALRUN_EXECUTABLE) + " " + launch.arguments;
    // No data folder: the row gives its own, or none.
    if (!launch.data.empty()) command += " --data-dir '" + launch.data.string() + "'";
    command += " 2>&1";
    Finished finished;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return finished;
    std::array<char, 4096> buffer{};
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        finished.output.append(buffer.data(), got);
    const int status = pclose(pipe);
    finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return finished;
}

std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class HostileInputTest : public ::testing::TestWithParam<Row> {};

TEST_P(HostileInputTest, GetsOneClearLineAndTheSoundExit) {
    const Row& row = GetParam();
    Testing::TempFolder root{"hostile"};
    Launch launch{root.path(), root / "data", {}, {}};
    row.prepare(launch);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const Finished run = RunGame(launch);
    const std::string shown = run.output.substr(0, 4000);

    EXPECT_EQ(run.exitCode, row.exitCode) << shown;
    int matching = 0;
    for (const std::string& line : Lines(run.output)) {
        if (line.find(row.expectedLine) != std::string::npos) ++matching;
        EXPECT_LE(line.size(), longestLine) << line.substr(0, 300) << "...";
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 && c != '\t') {
                ADD_FAILURE() << "control character " << static_cast<int>(byte)
                              << " in: " << line.substr(0, 300);
                break;
            }
        }
    }
    EXPECT_EQ(matching, 1) << "expected one line with \"" << row.expectedLine << "\":\n" << shown;
    if (!row.forbidden.empty()) {
        EXPECT_EQ(run.output.find(row.forbidden), std::string::npos) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileInputTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
