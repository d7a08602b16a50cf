#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Server {

// Bytes that go into a binary column as they are (a replay file), apart from text.
struct SqlBytes {
    std::string bytes;
};
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string, SqlBytes>;
using SqlRow = std::vector<SqlValue>;

// What differs between the databases in the SQL that the store writes.
struct SqlDialect {
    const char* bytesType;   // a column of bytes
    const char* rowIdType;   // a column numbered by the database as rows come
    const char* lockRows;    // after a SELECT: hold its rows until the transaction ends
    const char* skipLocked;  // after a SELECT: hold its rows, passing over rows another holds
    const char* holdSchema;  // a statement that keeps other processes out of the tables' upgrade, or ""
};

// One connection in one transaction. Statements take their values as $1, $2, ... and never as text.
class SqlSession {
public:
    virtual ~SqlSession() = default;
    [[nodiscard]] virtual std::vector<SqlRow> Query(const std::string& sql,
                                                    const std::vector<SqlValue>& values) = 0;
    // The number of rows the statement changed.
    virtual long Execute(const std::string& sql, const std::vector<SqlValue>& values) = 0;
};

// A database the run store keeps its tables in. Throws std::runtime_error with the database's reason.
class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;
    [[nodiscard]] virtual const SqlDialect& Dialect() const = 0;
    enum class Access { Read, Write };
    // Runs `work` in one transaction, committed when it returns and rolled back when it throws.
    virtual void Transact(Access access, const std::function<void(SqlSession&)>& work) = 0;
};

// Reads of a result's values whatever type the database gave them.
[[nodiscard]] std::int64_t IntegerOf(const SqlValue& value);
[[nodiscard]] double RealOf(const SqlValue& value);
[[nodiscard]] std::string TextOf(const SqlValue& value);

}  // namespace Server
