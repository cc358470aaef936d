/*
 * Wraps SQLite's C handles in objects that release them on destruction, and turns a failed open,
 * prepare, step or exec into a SqliteError. Statements are prepared on a connection's handle, and
 * a transaction brackets several of them. A statement is bound first, then stepped, and its
 * columns are read before the next step. Connections are opened without SQLite's own mutex, so one
 * must not be used from two threads at once.
 */
#include "Store/SqliteConnection.h"

#include <sqlite3.h>

namespace {
// Without a handle only the general text for the code is available. A typical result is "prepare:
// no such table: draft (1)".
QString describe(sqlite3 *db, int code, const char *during) {
    const char *detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return QStringLiteral("%1: %2 (%3)").arg(QString::fromUtf8(during), QString::fromUtf8(detail)).arg(code);
}
} // namespace

SqliteError::SqliteError(int code, const QString &what)
    : std::runtime_error(what.toStdString())
    , _code(code) {}

bool SqliteError::meansDamagedFile() const {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff gives 11, SQLITE_CORRUPT.
    const int primary = _code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqliteStatement::SqliteStatement(sqlite3 *db, const char *sql)
    : _db(db) {
    const int code = sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr);
    // The destructor does not run after this throw, but nothing leaks: SQLite leaves the statement
    // null when preparing fails.
    if (code != SQLITE_OK)
        throw SqliteError(sqlite3_extended_errcode(db), describe(db, code, "prepare"));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_statement);
}

SqliteStatement &SqliteStatement::bind(int index, qint64 value) {
    sqlite3_bind_int64(_statement, index, value);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes now, as utf8 is gone when this method returns.
    sqlite3_bind_text(_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, const QByteArray &blob) {
    sqlite3_bind_blob(_statement, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, std::optional<qint64> value) {
    if (value)
        return bind(index, *value);
    sqlite3_bind_null(_statement, index);
    return *this;
}

bool SqliteStatement::step() {
    const int code = sqlite3_step(_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Read before the reset, so that the error belongs to the failed step.
    const int extended = sqlite3_extended_errcode(_db);
    sqlite3_reset(_statement);
    throw SqliteError(extended, describe(_db, code, "step"));
}

void SqliteStatement::run() {
    while (step()) {
    }
    reset();
}

// sqlite3_reset() alone keeps the old bindings. Clearing them makes a forgotten bind NULL instead
// of the previous row's value.
void SqliteStatement::reset() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

qint64 SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(_statement, column);
}

std::optional<qint64> SqliteStatement::optionalInteger(int column) const {
    // The type has to be asked, because SQLite reads NULL as the integer 0.
    if (sqlite3_column_type(_statement, column) == SQLITE_NULL)
        return std::nullopt;
    return integer(column);
}

QString SqliteStatement::text(int column) const {
    // The text is fetched before its length, since this call may convert the value to UTF-8 and so
    // change the byte count. The pointer lasts only until the next step, hence the copy into a
    // QString.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(_statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(_statement, column));
}

QByteArray SqliteStatement::blob(int column) const {
    const auto *data = static_cast<const char *>(sqlite3_column_blob(_statement, column));
    return QByteArray(data, sqlite3_column_bytes(_statement, column));
}

SqliteConnection::SqliteConnection(const QString &path, Mode mode)
    : _mode(mode) {
    const int flags =
        (mode == Mode::readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &_db, flags, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the error text and must be
        // closed. Both are taken from it before the close.
        const int extended = _db ? sqlite3_extended_errcode(_db) : code;
        const QString what = describe(_db, code, "open");
        sqlite3_close(_db);
        _db = nullptr;
        throw SqliteError(extended, what);
    }
    sqlite3_extended_result_codes(_db, 1);
    // Another connection (a test, a second window's check) may hold the lock for a moment.
    sqlite3_busy_timeout(_db, 500);
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close_v2(_db);
}

// Runs each statement in the string, so one schema step can hold several.
void SqliteConnection::exec(const char *sql) {
    char *message = nullptr;
    const int code = sqlite3_exec(_db, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        const QString what = QStringLiteral("exec: %1 (%2)").arg(QString::fromUtf8(message)).arg(code);
        sqlite3_free(message);
        throw SqliteError(sqlite3_extended_errcode(_db), what);
    }
}

qint64 SqliteConnection::pragmaInteger(const char *pragma) {
    SqliteStatement statement(_db, QByteArray("PRAGMA ").append(pragma).constData());
    return statement.step() ? statement.integer(0) : 0;
}

void SqliteConnection::fail(int code, const char *during) const {
    throw SqliteError(sqlite3_extended_errcode(_db), describe(_db, code, during));
}

SqliteTransaction::SqliteTransaction(SqliteConnection &connection)
    : _connection(connection) {
    // IMMEDIATE takes the write lock now, waiting up to the busy timeout of 500 ms, so a lock
    // conflict shows before any work is done.
    _connection.exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    // Calls SQLite directly and ignores the result, because exec() could throw and a destructor
    // must not.
    if (_open)
        sqlite3_exec(_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
    _connection.exec("COMMIT");
    // Reached only after a successful COMMIT; if that throws, the destructor still rolls back.
    _open = false;
}
