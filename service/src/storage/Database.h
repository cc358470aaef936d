#pragma once

#include "storage/FairMutex.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement in use. Values are bound by position (1-based, in order of bind calls);
// the statement is reset when the Query goes away so the cached statement can be reused.
class Query {
public:
    explicit Query(sqlite3_stmt *statement);
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    ~Query();

    Query &bind(int64_t value);
    Query &bind(int value) { return bind(static_cast<int64_t>(value)); }
    Query &bind(const std::string &value);
    Query &bind(const char *value) { return bind(std::string(value)); }
    Query &bind(std::optional<int64_t> value);
    Query &bind(const std::optional<std::string> &value);
    Query &bind(std::nullopt_t);

    // Steps to the next row; false when there are no more rows.
    bool next();
    // Steps until done (for statements without result rows).
    void run();

    int64_t integer(int column) const;
    std::optional<int64_t> optInteger(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optText(int column) const;

private:
    sqlite3_stmt *statement_;
    int nextIndex_ = 1;
};

// The one connection of the process. Every use goes through a Transaction, which holds the
// connection's mutex for its whole life, so handler threads never interleave on it; they get it
// in the order they asked for it.
class Database {
public:
    explicit Database(const std::string &path);
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    ~Database();

    friend class Transaction;

private:
    sqlite3_stmt *prepared(std::string_view sql);
    void execute(const char *sql);

    sqlite3 *connection_ = nullptr;
    FairMutex mutex_;
    std::unordered_map<std::string, sqlite3_stmt *> statements_;
};

class Transaction {
public:
    explicit Transaction(Database &database);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();

    Query query(std::string_view sql) { return Query(database_.prepared(sql)); }
    void commit();
    int64_t lastInsertId() const;
    int changes() const;

private:
    Database &database_;
    std::unique_lock<FairMutex> lock_;
    bool open_ = true;
};
