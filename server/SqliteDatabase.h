#pragma once

#include <filesystem>
#include <mutex>

#include "server/SqlDatabase.h"

struct sqlite3;

namespace Server {

// One SQLite file in WAL mode, so board reads never wait for a write to finish. One connection, shared
// under a lock; a writing transaction takes the file's write lock first, so server processes sharing
// the file queue up instead of failing halfway.
class SqliteDatabase final : public SqlDatabase {
public:
    // Throws std::runtime_error naming the file and SQLite's reason.
    explicit SqliteDatabase(const std::filesystem::path& file);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    [[nodiscard]] const SqlDialect& Dialect() const override;
    void Transact(Access access, const std::function<void(SqlSession&)>& work) override;

private:
    class Session;
    void Execute(const char* sql);

    sqlite3* db_ = nullptr;
    std::mutex lock_;
};

}  // namespace Server
