#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// A failed SQLite call; `code` is the extended result code, so that a damaged file
// (SQLITE_CORRUPT, SQLITE_NOTADB) can be told from a busy or full disk.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const QString &what);
    int code() const { return _code; }
    // The file itself is damaged or is no database at all.
    bool meansDamagedFile() const;

private:
    int _code;
};

// One prepared statement; binds count from 1, columns from 0.
class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, const char *sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    SqliteStatement &bind(int index, qint64 value);
    SqliteStatement &bind(int index, const QString &text);
    SqliteStatement &bind(int index, const QByteArray &blob);
    SqliteStatement &bind(int index, std::optional<qint64> value);
    // True while there is a row to read.
    bool step();
    // Runs to the end and makes the statement ready for new bindings.
    void run();
    void reset();

    qint64 integer(int column) const;
    std::optional<qint64> optionalInteger(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;

private:
    sqlite3 *_db;
    sqlite3_stmt *_statement = nullptr;
};

// One open database file, owned by the thread that opened it.
class SqliteConnection {
public:
    enum class Mode { readWrite, readOnly };

    SqliteConnection(const QString &path, Mode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    void exec(const char *sql);
    qint64 pragmaInteger(const char *pragma);
    sqlite3 *handle() const { return _db; }
    bool readOnly() const { return _mode == Mode::readOnly; }

    // Throws the connection's last error as a SqliteError.
    [[noreturn]] void fail(int code, const char *during) const;

private:
    sqlite3 *_db = nullptr;
    Mode _mode;
};

// A transaction that rolls back unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection &connection);
    ~SqliteTransaction();
    void commit();

private:
    SqliteConnection &_connection;
    bool _open = true;
};
