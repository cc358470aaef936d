/*
 * Brings a database file from its stored version to the newest, one committed step at a time.
 */
#include "Store/SchemaMigrations.h"

#include "Store/SqliteConnection.h"

#include <QByteArray>

SchemaState migrate(SqliteConnection &connection, const SchemaSteps &steps) {
    const qint64 found = connection.pragmaInteger("user_version");
    if (found > latestVersion(steps))
        return SchemaState::newer;
    for (qint64 version = found; version < latestVersion(steps); ++version) {
        SqliteTransaction transaction(connection);
        // A file at version 2 runs steps[2] here and is then marked 3.
        connection.exec(steps[size_t(version)]);
        connection.exec(
            QByteArray("PRAGMA user_version = ").append(QByteArray::number(version + 1)).constData());
        transaction.commit();
    }
    return SchemaState::current;
}
