#include "Store/OutboxDatabase.h"

#include "Logging/LogCategories.h"
#include "Store/AccountFiles.h"
#include "Store/StoreSchemas.h"

#include <QDateTime>

bool OutboxDatabase::open(const QString &path) {
    _connection.reset();
    try {
        if (!AccountFiles::preparePrivateFile(path))
            return false;
        // The version is read before anything is changed: a later version's file gets no write at all,
        // not even a change of its journal.
        auto connection = std::make_unique<SqliteConnection>(path, SqliteConnection::Mode::readOnly);
        if (connection->pragmaInteger("user_version") > latestVersion(StoreSchemas::outbox())) {
            qCWarning(lcStore) << "the outbox comes from a later version: it is read, never written";
            _connection = std::move(connection);
            return true;
        }
        connection = std::make_unique<SqliteConnection>(path, SqliteConnection::Mode::readWrite);
        connection->exec("PRAGMA journal_mode = WAL");
        // A draft or a message that was accepted must survive a power cut.
        connection->exec("PRAGMA synchronous = FULL");
        connection->exec("PRAGMA secure_delete = FAST");
        migrate(*connection, StoreSchemas::outbox());
        _connection = std::move(connection);
        return true;
    } catch (const std::exception &error) {
        qCWarning(lcStore).noquote() << "the outbox cannot be used; it is left as it is:" << error.what();
        _connection.reset();
        return false;
    }
}

void OutboxDatabase::close() {
    _connection.reset();
}

QList<StoredDraft> OutboxDatabase::drafts() {
    QList<StoredDraft> result;
    if (!_connection)
        return result;
    try {
        SqliteStatement read(_connection->handle(),
                             "SELECT chat_id, text, quote_id FROM draft ORDER BY chat_id");
        while (read.step())
            result.append({read.integer(0), read.text(1), read.optionalInteger(2)});
    } catch (const SqliteError &error) {
        qCWarning(lcStore).noquote() << "the drafts cannot be read:" << error.what();
    }
    return result;
}

void OutboxDatabase::write(const PendingOutboxWrites &writes) {
    if (!_connection || _connection->readOnly() || writes.isEmpty())
        return;
    try {
        SqliteTransaction transaction(*_connection);
        SqliteStatement upsert(
            _connection->handle(),
            "INSERT OR REPLACE INTO draft(chat_id, text, quote_id, updated_ms) VALUES(?, ?, ?, ?)");
        SqliteStatement remove(_connection->handle(), "DELETE FROM draft WHERE chat_id = ?");
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (const StoredDraft &draft : writes.drafts) {
            if (draft.isEmpty())
                remove.bind(1, draft.chatId).run();
            else
                upsert.bind(1, draft.chatId).bind(2, draft.text).bind(3, draft.quoteId).bind(4, now).run();
        }
        transaction.commit();
    } catch (const SqliteError &error) {
        qCWarning(lcStore).noquote() << "the drafts cannot be saved:" << error.what();
    }
}
