/*
 * Runs callers' work in PostgreSQL transactions over a bounded pool of connections. Transact
 * borrows a connection, hands the work a Session bound to one transaction, commits, and gives the
 * connection back; every Borrow that succeeds needs one Return, or its slot is lost. Session sends
 * values as text parameters and turns result columns back by their type numbers. The idle list and
 * the lent count are shared between threads and change only under lock_.
 */
#include "server/PostgresDatabase.h"

#include <fmt/format.h>

#include <pqxx/pqxx>
#include <stdexcept>

namespace Server {

namespace {

// Type numbers of pg_type for the columns the store reads.
constexpr pqxx::oid byteaType = 17;
constexpr pqxx::oid int8Type = 20;
constexpr pqxx::oid int2Type = 21;
constexpr pqxx::oid int4Type = 23;
constexpr pqxx::oid float4Type = 700;
constexpr pqxx::oid float8Type = 701;

// Counts the first try, so work rolled back twice is run a third time, and a third rollback is
// thrown.
constexpr int attempts = 3;

// Every value goes as text beside the statement, never inside it; bytes in bytea's hex form.
std::string TextParameter(const SqlValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value)) return fmt::format("{}", *real);
    if (const auto* bytes = std::get_if<SqlBytes>(&value)) {
        std::string hex = "\\x";
        hex.reserve(2 + 2 * bytes->bytes.size());
        // The cast keeps bytes from 0x80 up from being formatted as negative numbers; the bytes 00
        // ff become \x00ff.
        for (const char byte : bytes->bytes) hex += fmt::format("{:02x}", static_cast<unsigned char>(byte));
        return hex;
    }
    return TextOf(value);
}

SqlValue ValueOf(const pqxx::field& field) {
    if (field.is_null()) return std::monostate{};
    switch (field.type()) {
        case int2Type:
        case int4Type:
        case int8Type:
            return std::int64_t{field.as<long long>()};
        case float4Type:
        case float8Type:
            return field.as<double>();
        case byteaType:
            return SqlBytes{pqxx::binarystring(field).str()};
        default:
            // Any other type stays text, numeric included, so a SUM over BIGINT arrives here as a
            // string.
            return std::string(field.c_str(), field.size());
    }
}

}  // namespace

struct PostgresDatabase::Connection {
    explicit Connection(const std::string& uri) : link(uri) {}
    pqxx::connection link;
};

class PostgresDatabase::Session final : public SqlSession {
public:
    explicit Session(pqxx::work& work) : work_(work) {}

    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& values) override {
        const pqxx::result result = Run(sql, values);
        std::vector<SqlRow> rows;
        rows.reserve(result.size());
        for (const pqxx::row& row : result) {
            SqlRow& out = rows.emplace_back();
            for (const pqxx::field& field : row) out.push_back(ValueOf(field));
        }
        return rows;
    }
    long Execute(const std::string& sql, const std::vector<SqlValue>& values) override {
        return static_cast<long>(Run(sql, values).affected_rows());
    }

private:
    pqxx::result Run(const std::string& sql, const std::vector<SqlValue>& values) {
        std::vector<std::string> texts;
        texts.reserve(values.size());
        for (const SqlValue& value : values) texts.push_back(TextParameter(value));
        return work_.exec_params(sql, pqxx::prepare::make_dynamic_params(texts));
    }

    pqxx::work& work_;
};

PostgresDatabase::PostgresDatabase(std::string uri, int connections)
    : uri_(std::move(uri)), connections_(std::max(1, connections)) {
    // Opens one connection at once, so a wrong address fails the constructor, and leaves it idle
    // for the first transaction.
    Return(Borrow());
}

// Defined here because destroying idle_ needs the complete Connection type.
PostgresDatabase::~PostgresDatabase() = default;

const SqlDialect& PostgresDatabase::Dialect() const {
    static constexpr SqlDialect dialect{"BYTEA", "BIGSERIAL PRIMARY KEY", " FOR UPDATE",
                                        " FOR UPDATE SKIP LOCKED", "SELECT pg_advisory_xact_lock(3100)"};
    return dialect;
}

std::unique_ptr<PostgresDatabase::Connection> PostgresDatabase::Borrow() {
    std::unique_lock<std::mutex> hold(lock_);
    returned_.wait(hold, [this] { return !idle_.empty() || lent_ < connections_; });
    // The slot is taken before connecting, so threads that connect at the same time cannot exceed
    // connections_ together.
    ++lent_;
    if (!idle_.empty()) {
        std::unique_ptr<Connection> connection = std::move(idle_.back());
        idle_.pop_back();
        // A dead link is dropped but its slot is kept, and a new link is opened below.
        if (connection->link.is_open()) return connection;
    }
    // Connecting can take long and must not hold up other borrowers; Return also takes lock_ and
    // would deadlock if it were still held.
    hold.unlock();
    try {
        return std::make_unique<Connection>(uri_);
    } catch (const std::exception& error) {
        Return(nullptr);
        throw std::runtime_error(fmt::format("store: cannot connect to PostgreSQL: {}", error.what()));
    }
}

void PostgresDatabase::Return(std::unique_ptr<Connection> connection) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        --lent_;
        if (connection) idle_.push_back(std::move(connection));
    }
    returned_.notify_one();
}

// The work may run up to three times, so it must start afresh on each run and leave nothing
// outside the database that a rerun would double.
void PostgresDatabase::Transact(Access access, const std::function<void(SqlSession&)>& work) {
    for (int attempt = 1;; ++attempt) {
        std::unique_ptr<Connection> connection = Borrow();
        try {
            pqxx::work transaction(connection->link);
            if (access == Access::Read) transaction.exec0("SET TRANSACTION READ ONLY");
            Session session(transaction);
            work(session);
            transaction.commit();
            Return(std::move(connection));
            return;
        } catch (const pqxx::transaction_rollback& rolledBack) {
            Return(std::move(connection));
            if (attempt == attempts) throw std::runtime_error(fmt::format("store: {}", rolledBack.what()));
        } catch (const pqxx::broken_connection& lost) {
            // A null return frees the slot without the broken link, so a later Borrow can open a
            // new one.
            Return(nullptr);
            throw std::runtime_error(
                fmt::format("store: the connection to PostgreSQL broke: {}", lost.what()));
        } catch (const pqxx::failure& failure) {
            // Rollbacks and broken links are failures too, so this handler has to come after
            // theirs.
            Return(std::move(connection));
            throw std::runtime_error(fmt::format("store: {}", failure.what()));
        } catch (...) {
            Return(std::move(connection));
            throw;
        }
    }
}

}  // namespace Server
