/*
 * Keeps drafts and outgoing messages in one SQLite file, and reports its failures as false or
 * shorter lists instead of letting SqliteError through. open() has to succeed first; until then
 * reads give nothing and writes are refused. The connection it holds is either writable and
 * migrated, or read-only for a file of a later version, so the writing methods check for both. New
 * entries arrive with the drafts through write() in one batch, while later changes to an entry go
 * through updateEntry() and removeEntry().
 */
#include "Store/OutboxDatabase.h"

#include "Logging/LogCategories.h"
#include "Store/AccountFiles.h"
#include "Store/StoreSchemas.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The switch has no default, so a compiler can warn when a new state is left out. Pending shares
// the final return with values outside the enum.
QString stateName(OutboxState state) {
    switch (state) {
    case OutboxState::sending:
        return QStringLiteral("sending");
    case OutboxState::failed:
        return QStringLiteral("failed");
    case OutboxState::pending:
        break;
    }
    return QStringLiteral("pending");
}

// A name it does not know reads as pending, so an unexpected value in the column still gives a
// usable state.
OutboxState stateOf(const QString &name) {
    if (name == QLatin1String("sending"))
        return OutboxState::sending;
    if (name == QLatin1String("failed"))
        return OutboxState::failed;
    return OutboxState::pending;
}

// The order of the files is kept, and no files give "[]" rather than an empty blob. One file with
// path /a/0 and name x.txt becomes [{"name":"x.txt","path":"/a/0"}], as QJsonObject sorts its
// keys.
QByteArray filesBlob(const QList<OutboxFile> &files) {
    QJsonArray list;
    for (const OutboxFile &file : files)
        list.append(QJsonObject{{QStringLiteral("path"), file.path}, {QStringLiteral("name"), file.name}});
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// A blob that is no JSON array gives an empty list and a missing key an empty string, because Qt's
// JSON calls fall back to empty values instead of throwing.
QList<OutboxFile> filesOf(const QByteArray &blob) {
    QList<OutboxFile> files;
    for (const auto &value : QJsonDocument::fromJson(blob).array()) {
        const QJsonObject file = value.toObject();
        files.append(
            {file.value(QStringLiteral("path")).toString(), file.value(QStringLiteral("name")).toString()});
    }
    return files;
}
} // namespace

bool OutboxDatabase::open(const QString &path) {
    // Reset first, so that an early return leaves isOpen() false rather than the previous file in
    // use.
    _connection.reset();
    try {
        // Comes before the first connection, because read-only mode cannot create a file.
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
        // WAL mode is recorded in the file itself, so setting it is a write and has to wait for
        // the version check.
        connection->exec("PRAGMA journal_mode = WAL");
        // A draft or a message that was accepted must survive a power cut.
        connection->exec("PRAGMA synchronous = FULL");
        // Deleted content is overwritten with zeros where that adds no disk writes.
        connection->exec("PRAGMA secure_delete = FAST");
        // A failing step throws past the assignment below, so _connection is not set to a file
        // whose steps did not all run.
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

// Rows read before an error are still returned, so a short list can also mean a failed read.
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

bool OutboxDatabase::write(const PendingOutboxWrites &writes) {
    // An empty batch gives false too, since nothing was written.
    if (!_connection || _connection->readOnly() || writes.isEmpty())
        return false;
    try {
        // Declared before the statements so that it is destroyed after them: they are finalized
        // first, then an uncommitted transaction rolls back. A batch that fails halfway therefore
        // leaves none of its rows.
        SqliteTransaction transaction(*_connection);
        SqliteStatement upsert(
            _connection->handle(),
            "INSERT OR REPLACE INTO draft(chat_id, text, quote_id, updated_ms) VALUES(?, ?, ?, ?)");
        // Both statements are prepared once and reused; run() resets them and clears their
        // bindings for the next draft.
        SqliteStatement remove(_connection->handle(), "DELETE FROM draft WHERE chat_id = ?");
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (const StoredDraft &draft : writes.drafts) {
            if (draft.isEmpty())
                remove.bind(1, draft.chatId).run();
            else
                upsert.bind(1, draft.chatId).bind(2, draft.text).bind(3, draft.quoteId).bind(4, now).run();
        }
        // In the same transaction as the drafts, so a message's entry and the removal of its draft
        // reach the disk together or not at all.
        for (const OutboxEntry &entry : writes.entries)
            insertEntry(_connection->handle(), entry);
        transaction.commit();
        return true;
    } catch (const SqliteError &error) {
        qCWarning(lcStore).noquote() << "the drafts and messages cannot be saved:" << error.what();
        return false;
    }
}

QList<OutboxEntry> OutboxDatabase::entries() {
    QList<OutboxEntry> result;
    if (!_connection)
        return result;
    try {
        // Entries created in the same millisecond are ordered by rowid. The column numbers below
        // follow this list, counted from 0, so a column added in the middle shifts those after it.
        SqliteStatement read(
            _connection->handle(),
            "SELECT local_id, chat_id, text, quote_id, reply_to_id, attachments, created_ms, "
            "state, attempts, watermark, last_error FROM outbox ORDER BY created_ms, rowid");
        while (read.step()) {
            OutboxEntry entry;
            entry.localId = read.text(0);
            entry.chatId = read.integer(1);
            entry.text = read.text(2);
            entry.quoteId = read.optionalInteger(3);
            entry.replyToId = read.optionalInteger(4);
            entry.files = filesOf(read.blob(5));
            entry.createdMs = read.integer(6);
            entry.state = stateOf(read.text(7));
            entry.attempts = int(read.integer(8));
            entry.watermark = read.optionalInteger(9);
            entry.lastError = read.text(10);
            result.append(entry);
        }
    } catch (const SqliteError &error) {
        qCWarning(lcStore).noquote() << "the outbox cannot be read:" << error.what();
    }
    return result;
}

// Writes the whole row, so the caller passes a complete entry and not just what changed. It opens
// no transaction and lets SqliteError through; write() and updateEntry() supply both the
// transaction and the catch.
void OutboxDatabase::insertEntry(sqlite3 *db, const OutboxEntry &entry) {
    SqliteStatement(db, "INSERT OR REPLACE INTO outbox(local_id, chat_id, text, quote_id, reply_to_id, "
                        "attachments, created_ms, state, attempts, watermark, last_error) "
                        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, entry.localId)
        .bind(2, entry.chatId)
        .bind(3, entry.text)
        .bind(4, entry.quoteId)
        .bind(5, entry.replyToId)
        .bind(6, filesBlob(entry.files))
        .bind(7, entry.createdMs)
        .bind(8, stateName(entry.state))
        .bind(9, qint64(entry.attempts))
        .bind(10, entry.watermark)
        .bind(11, entry.lastError)
        .run();
}

// An entry without a row is inserted, as the statement is the one that adds new entries.
bool OutboxDatabase::updateEntry(const OutboxEntry &entry) {
    if (!_connection || _connection->readOnly())
        return false;
    try {
        SqliteTransaction transaction(*_connection);
        insertEntry(_connection->handle(), entry);
        transaction.commit();
        return true;
    } catch (const SqliteError &error) {
        qCWarning(lcStore).noquote() << "the outbox entry cannot be saved:" << error.what();
        return false;
    }
}

// A single statement is its own transaction in SQLite, so none is opened here. True means that the
// statement ran, even when no row had this id.
bool OutboxDatabase::removeEntry(const QString &localId) {
    if (!_connection || _connection->readOnly())
        return false;
    try {
        SqliteStatement(_connection->handle(), "DELETE FROM outbox WHERE local_id = ?")
            .bind(1, localId)
            .run();
        return true;
    } catch (const SqliteError &error) {
        qCWarning(lcStore).noquote() << "the outbox entry cannot be removed:" << error.what();
        return false;
    }
}
