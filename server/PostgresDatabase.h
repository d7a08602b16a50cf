#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/SqlDatabase.h"

namespace Server {

// A PostgreSQL database through libpqxx: a pool of `connections`, each used by one transaction at a
// time. A connection the server lost is opened again by the next transaction that needs it, and a
// transaction the database rolled back to break a deadlock is run again.
class PostgresDatabase final : public SqlDatabase {
public:
    // `uri` as libpq takes it (postgresql://user@host:port/name?...); a password is better kept in
    // PGPASSFILE than on a command line. Throws std::runtime_error with the reason when it cannot connect.
    PostgresDatabase(std::string uri, int connections);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    [[nodiscard]] const SqlDialect& Dialect() const override;
    void Transact(Access access, const std::function<void(SqlSession&)>& work) override;

private:
    class Session;
    struct Connection;  // libpqxx's, kept out of this header
    std::unique_ptr<Connection> Borrow();
    void Return(std::unique_ptr<Connection> connection);

    std::string uri_;
    std::mutex lock_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int lent_ = 0;
    int connections_;
};

}  // namespace Server
