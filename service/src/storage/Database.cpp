/*
 * Runs SQL over a single SQLite connection. A Transaction takes the connection's lock, begins, and
 * hands out Query objects over statements that Database prepares once per SQL text and caches
 * until it is destroyed. Values are bound, rows are stepped, and destroying the Query resets its
 * statement. Unless commit() succeeds, the Transaction's destructor rolls back. Errors in
 * preparing, binding and stepping surface as DatabaseError.
 */
#include "storage/Database.h"

#include "storage/Schema.h"

#include <sqlite3.h>

namespace {

// ROW and DONE are how sqlite3_step reports success, so they pass along with OK.
void check(sqlite3 *db, int rc, const char *what) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db));
    }
}

} // namespace

Query::Query(sqlite3_stmt *statement)
    : statement_(statement) {}

// Reset alone keeps the bound values, so they are cleared too. Two live queries with the same SQL
// text would share one statement, and this reset would cut off the other.
Query::~Query() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

Query &Query::bind(int64_t value) {
    check(sqlite3_db_handle(statement_), sqlite3_bind_int64(statement_, nextIndex_++, value), "bind");
    return *this;
}

Query &Query::bind(const std::string &value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, since the string may be a temporary that is
    // gone before the step.
    check(sqlite3_db_handle(statement_),
          sqlite3_bind_text(statement_, nextIndex_++, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT),
          "bind");
    return *this;
}

Query &Query::bind(std::optional<int64_t> value) {
    return value ? bind(*value) : bind(std::nullopt);
}

Query &Query::bind(const std::optional<std::string> &value) {
    return value ? bind(*value) : bind(std::nullopt);
}

Query &Query::bind(std::nullopt_t) {
    check(sqlite3_db_handle(statement_), sqlite3_bind_null(statement_, nextIndex_++), "bind");
    return *this;
}

bool Query::next() {
    const int rc = sqlite3_step(statement_);
    check(sqlite3_db_handle(statement_), rc, "step");
    return rc == SQLITE_ROW;
}

void Query::run() {
    while (next()) {
    }
}

int64_t Query::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::optional<int64_t> Query::optInteger(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return sqlite3_column_int64(statement_, column);
}

std::string Query::text(int column) const {
    // The text is fetched before its byte count because the fetch may convert the value and so
    // change its size.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : "";
}

std::optional<std::string> Query::optText(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return text(column);
}

Database::Database(const std::string &path) {
    const int rc = sqlite3_open_v2(path.c_str(), &connection_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failed open can still leave a handle; it is closed here because the destructor does not
    // run when a constructor throws.
    if (rc != SQLITE_OK) {
        std::string message = connection_ ? sqlite3_errmsg(connection_) : "out of memory";
        sqlite3_close(connection_);
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
    execute("PRAGMA journal_mode = WAL");
    execute("PRAGMA synchronous = NORMAL");
    execute("PRAGMA foreign_keys = ON");
    sqlite3_busy_timeout(connection_, 5000);
    execute(Schema::definition());
}

Database::~Database() {
    // sqlite3_close refuses while statements are unfinalized, so they go first.
    for (auto &[sql, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(connection_);
}

void Database::execute(const char *sql) {
    char *error = nullptr;
    if (sqlite3_exec(connection_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

sqlite3_stmt *Database::prepared(std::string_view sql) {
    const std::string key(sql);
    if (auto found = statements_.find(key); found != statements_.end()) {
        return found->second;
    }
    sqlite3_stmt *statement = nullptr;
    check(connection_,
          sqlite3_prepare_v3(connection_, key.c_str(), static_cast<int>(key.size()),
                             SQLITE_PREPARE_PERSISTENT, &statement, nullptr),
          "prepare");
    statements_.emplace(key, statement);
    return statement;
}

// The mutex is taken before BEGIN and is not recursive: a second Transaction on the same thread
// would wait forever. IMMEDIATE takes the write lock at once rather than at the first write.
Transaction::Transaction(Database &database)
    : database_(database)
    , lock_(database.mutex_) {
    database_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (open_) {
        // Calls sqlite3_exec directly because execute() throws; lock_ is released after this body
        // has run.
        sqlite3_exec(database_.connection_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit() {
    database_.execute("COMMIT");
    // Cleared only after COMMIT succeeded, so a failed one is still rolled back.
    open_ = false;
}

int64_t Transaction::lastInsertId() const {
    return sqlite3_last_insert_rowid(database_.connection_);
}

int Transaction::changes() const {
    return sqlite3_changes(database_.connection_);
}
