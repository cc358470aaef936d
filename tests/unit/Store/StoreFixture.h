/*
 * Gives store tests their own account directory and lets them wait on the store's tasks as if they
 * were plain calls. SetUp points the shared store at a path inside the temporary workspace, open
 * and close block until their task is done, and TearDown shuts the store down while the workspace
 * still exists. The static SQLite helpers work on a file path alone, so a test can prepare files
 * before open and inspect them after shutdown.
 */
#pragma once

#include "AwaitTask.h"
#include "Store/AccountFiles.h"
#include "Store/LocalStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

// A store below a private temporary root, and a second, plain SQLite connection for looking at (and
// damaging) its files the way another program would.
class StoreFixture : public ::testing::Test {
public:
    static inline const QString host = QStringLiteral("chat.example.org");

    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(workspace.isValid());
        store().setRoot(workspace.filePath(QStringLiteral("accounts")));
    }
    // A test may already have shut the store down itself, so shutdown has to accept a second call.
    void TearDown() override { store().shutdown(); }

    static LocalStore &store() { return LocalStore::defaultStore(); }
    StartSnapshot open(qint64 userId = 7, const QString &service = host) {
        return awaitTask(store().openAccount(service, userId));
    }
    void close() { awaitTask(store().closeAccount()); }
    // The "accounts" part repeats the root set in SetUp; change both together or the helpers look
    // at other files than the store.
    QString directory(qint64 userId = 7, const QString &service = host) const {
        return workspace.filePath(QStringLiteral("accounts/") + AccountFiles::directoryName(service, userId));
    }
    QString cacheFile(qint64 userId = 7) const { return AccountFiles::cachePath(directory(userId)); }
    QString outboxFile(qint64 userId = 7) const { return AccountFiles::outboxPath(directory(userId)); }

    // Runs the event loop until the condition holds or the time is up.
    static bool within(int milliseconds, const std::function<bool()> &condition) {
        QDeadlineTimer deadline(milliseconds);
        // The condition is tested before the deadline, so one that already holds succeeds even
        // with 0 milliseconds. It runs many times and should have no side effects.
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
        return true;
    }

    // One integer from a query on a file, read without the store; -1 when the query fails.
    static qint64 queryInteger(const QString &path, const char *sql) {
        sqlite3 *db = nullptr;
        qint64 result = -1;
        // Opening read-only makes a missing file fail and return -1 instead of being created
        // empty.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt *statement = nullptr;
            // Only the first column of the first row counts. A query without rows also gives -1,
            // while SQL NULL reads as 0.
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                result = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
        }
        // SQLite usually hands out a handle even when opening fails, so it is closed on both
        // paths, after the statement is finalized.
        sqlite3_close(db);
        return result;
    }

    // Creates the file if it is missing, but not its directory. Execution stops at the first
    // failing statement, and earlier ones stay applied unless the SQL opens a transaction.
    static bool runSql(const QString &path, const QByteArray &sql) {
        sqlite3 *db = nullptr;
        bool ran = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
                   sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ran;
    }

    // Ids run upwards from firstId: chats(2, 5) gives 5 and 6, the first with {"id":5,"name":"Chat
    // 5"} and 1005 as its last value.
    static QList<CachedRecord> chats(int count, qint64 firstId = 1) {
        QList<CachedRecord> result;
        for (int index = 0; index < count; ++index) {
            const qint64 id = firstId + index;
            result.append({id,
                           QByteArray(R"({"id":)") + QByteArray::number(id) + R"(,"name":"Chat )" +
                               QByteArray::number(id) + R"("})",
                           1000 + id});
        }
        return result;
    }

    QTemporaryDir workspace;
};
