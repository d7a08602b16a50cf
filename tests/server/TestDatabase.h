#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <pqxx/pqxx>
#include <stdexcept>
#include <string>

#include "tests/app/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace Testing {

// A new empty database for one test, of either back end the server has ("sqlite" or "postgresql"),
// dropped when this goes. PostgreSQL's is one database of the cluster ctest started for the suite
// (SPIRALRUN_TEST_POSTGRES names its folder), or, when the suite runs by hand, of a cluster this
// process starts and stops itself.
class TestDatabase {
public:
    explicit TestDatabase(const std::string& backEnd) {
        if (backEnd == "sqlite") {
            uri_ = (folder_.path() / "runs.sqlite3").string();
            return;
        }
        static std::atomic<int> made{0};
        name_ = "test_" + std::to_string(::getpid()) + "_" + std::to_string(made++);
        pqxx::connection admin(ClusterUri("postgres"));
        pqxx::nontransaction(admin).exec0("CREATE DATABASE " + name_);
        uri_ = ClusterUri(name_);
    }
    ~TestDatabase() {
        if (name_.empty()) return;
        try {
            pqxx::connection admin(ClusterUri("postgres"));
            pqxx::nontransaction(admin).exec0("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (const std::exception&) {
            // The cluster goes with its folder at the end of the suite anyway.
        }
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // What `spiralrun-server --db` takes for it.
    [[nodiscard]] const std::string& Uri() const { return uri_; }

private:
    // The cluster's socket folder, the cluster started once per process when ctest started none.
    static std::string SocketDir() {
        static const std::string dir = [] {
            const char* shared = std::getenv("SPIRALRUN_TEST_POSTGRES");
            std::string folder = shared != nullptr ? shared : OwnCluster().path().string();
            std::ifstream in(folder + "/socket-dir");
            std::string socketDir;
            std::getline(in, socketDir);
            if (socketDir.empty()) throw std::runtime_error("no PostgreSQL cluster running in " + folder);
            return socketDir;
        }();
        return dir;
    }
    static const TempFolder& OwnCluster() {
        struct Cluster {
            TempFolder folder{"postgres"};
            Cluster() {
                const CommandOutcome started = Run("start");
                if (started.exitCode != 0) throw std::runtime_error(started.output);
            }
            ~Cluster() { (void)Run("stop"); }
            [[nodiscard]] CommandOutcome Run(const std::string& action) const {
                return RunCommand(SPIRALRUN_SOURCE_DIR "/tools/test-postgres " + action + " " +
                                  folder.path().string());
            }
        };
        static const Cluster cluster;
        return cluster.folder;
    }
    static std::string ClusterUri(const std::string& database) {
        return "postgresql:///" + database + "?host=" + SocketDir() + "&port=18315&user=spiralrun";
    }

    TempFolder folder_{"db"};
    std::string name_;
    std::string uri_;
};

// Names the cases of a suite run on each back end by it: "Case/sqlite", "Case/postgresql".
inline std::string BackEndName(const ::testing::TestParamInfo<std::string>& backEnd) {
    return backEnd.param;
}

}  // namespace Testing
